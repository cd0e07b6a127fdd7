/*
 * Builds the button's action from the popup's type and keeps the texts for a view to read. The
 * three named configure methods go through Configure, which picks the listener, and Fill, which
 * stores it with the texts. A tap on the button runs the stored listener, while cancel and
 * backdrop taps go through the pattern.
 */
#include "screens/PopupPresenter.h"

#include <utility>

namespace rf {

PopupPresenter::PopupPresenter(ScreenPresenter& screen, Scheduler& scheduler, NavigationSystem& navigationSystem)
    : _screenPresenter(screen), _navigationSystem(&navigationSystem), _pattern(screen, scheduler) {}

PopupPresenter::~PopupPresenter() {
    _navigationSystem = nullptr;
}

void PopupPresenter::ConfigureUpgradePopup(std::function<void()> onClickAction, std::string_view titleText,
                                           std::string_view subtitleText, std::string_view buttonText) {
    Configure(PopupType::UpgradePopup, std::move(onClickAction), titleText, subtitleText, buttonText);
}

void PopupPresenter::ConfigureInfoPopup(std::function<void()> onClickAction, std::string_view titleText,
                                        std::string_view subtitleText, std::string_view buttonText) {
    Configure(PopupType::InfoPopup, std::move(onClickAction), titleText, subtitleText, buttonText);
}

void PopupPresenter::ConfigureNoInternetPopup(std::function<void()> onClickAction, std::string_view titleText,
                                              std::string_view subtitleText, std::string_view buttonText) {
    Configure(PopupType::NoInternetPopup, std::move(onClickAction), titleText, subtitleText, buttonText);
}

void PopupPresenter::Configure(PopupType type, std::function<void()> onClickAction, std::string_view titleText,
                               std::string_view subtitleText, std::string_view buttonText) {
    std::function<void()> listener;
    // This type takes the caller's action unwrapped; an empty one stays empty, and OnCtaClicked
    // then does nothing.
    if (type == PopupType::NoInternetPopup) {
        listener = std::move(onClickAction);
    } else {
        listener = [this, action = std::move(onClickAction)] {
            // Closing comes first because the force close takes whatever is on top: if the action
            // ran before it and opened another popup, that new popup would be the one closed.
            if (_navigationSystem != nullptr) {
                _navigationSystem->ForceCloseCurrentScreen();
            }
            if (action) {
                action();
            }
        };
    }
    Fill(std::move(listener), titleText, subtitleText, buttonText);
}

void PopupPresenter::Fill(std::function<void()> listener, std::string_view titleText, std::string_view subtitleText,
                          std::string_view buttonText) {
    // Every earlier listener goes: only the latest configuration acts.
    _ctaListener = std::move(listener);
    _title = titleText;
    _ctaButtonText = buttonText;
    _subtitle = subtitleText;
    _subtitleVisible = true;
    _logoVisible = false;
    // Raised even when the texts are unchanged, so a view comparing revisions notices a new
    // configuration.
    ++_revision;
}

void PopupPresenter::OnCtaClicked() {
    if (_ctaListener) {
        // The action may configure the popup again; run a copy.
        auto listener = _ctaListener;
        listener();
    }
}

}  // namespace rf
