#pragma once

#include <string_view>

#include "engine/render/IRenderer.h"
#include "screens/ILinkText.h"
#include "screens/IUrlOpener.h"
#include "screens/LegalPages.h"

namespace rf {

// A text whose links open the legal pages: the link "privacy" opens the
// privacy page, any other link the terms page. A pressed link turns blue
// until the pointer is released or leaves. With a bad web address the links
// open nothing (logged once).
class TermsTextBehavior {
public:
    static constexpr Color kPressedLinkColor{0, 0, 255, 255};

    TermsTextBehavior(ILinkText& text, IUrlOpener& opener, std::string_view webAddress);

    void OnPointerDown(Vec2 screenPoint);
    void OnPointerClick(Vec2 screenPoint);
    void OnPointerUp();
    void OnPointerExit();

    const LegalPages& Pages() const { return _pages; }

private:
    void RestorePressed();

    ILinkText& _text;
    IUrlOpener& _opener;
    LegalPages _pages;
    Color normalColor;
    int _pressed = -1;
};

}  // namespace rf
