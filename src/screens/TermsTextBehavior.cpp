/*
 * Turns pointer events on a text into link colours and opened pages. A press remembers its link so
 * that release or exit can restore it, while a click looks the link up again.
 */
#include "screens/TermsTextBehavior.h"

#include <string>

#include "engine/Log.h"

namespace rf {

TermsTextBehavior::TermsTextBehavior(ILinkText& text, IUrlOpener& opener, std::string_view webAddress)
    : _text(text), _opener(opener), _pages(webAddress), normalColor(text.TextColor()) {
    if (!_pages.Valid()) {
        Log::Error("legal links disabled: " + _pages.Error());
    }
}

void TermsTextBehavior::OnPointerDown(Vec2 screenPoint) {
    const int link = _text.FindLinkAt(screenPoint);
    if (link < 0) {
        return;
    }
    // Two presses with no release between them would otherwise leave the first link in the pressed
    // colour.
    RestorePressed();
    _pressed = link;
    _text.SetLinkColor(link, kPressedLinkColor);
}

void TermsTextBehavior::OnPointerClick(Vec2 screenPoint) {
    const int link = _text.FindLinkAt(screenPoint);
    if (link < 0 || !_pages.Valid()) {
        return;
    }
    const std::string& url = _text.LinkId(link) == "privacy" ? _pages.privacyUrl() : _pages.termsUrl();
    if (_pages.IsLegalPage(url)) {
        _opener.OpenUrl(url);
    }
}

void TermsTextBehavior::OnPointerUp() {
    RestorePressed();
}

void TermsTextBehavior::OnPointerExit() {
    RestorePressed();
}

// The index is checked against the current count, since the text may have fewer links than when it
// was pressed.
void TermsTextBehavior::RestorePressed() {
    // The link that was pressed goes back, whichever it was.
    if (_pressed >= 0 && _pressed < _text.LinkCount()) {
        _text.SetLinkColor(_pressed, normalColor);
    }
    _pressed = -1;
}

}  // namespace rf
