#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screens/NavigationSystem.h"
#include "screens/PopupPattern.h"
#include "screens/PopupType.h"

namespace rf {

// The generic configurable popup: a title, a subtitle, a call-to-action
// button and a cancel control. It keeps what its view shows; the view reads
// it after each Configure (Revision() changes) and forwards its taps here.
class PopupPresenter {
public:
    PopupPresenter(ScreenPresenter& screen, Scheduler& scheduler, NavigationSystem& navigationSystem);
    ~PopupPresenter();
    PopupPresenter(const PopupPresenter&) = delete;
    PopupPresenter& operator=(const PopupPresenter&) = delete;

    // The button first force-closes the popup, then runs onClickAction.
    void ConfigureUpgradePopup(std::function<void()> onClickAction, std::string_view titleText,
                               std::string_view subtitleText, std::string_view buttonText);
    void ConfigureInfoPopup(std::function<void()> onClickAction, std::string_view titleText,
                            std::string_view subtitleText, std::string_view buttonText);
    // The button only runs onClickAction; the popup stays open.
    void ConfigureNoInternetPopup(std::function<void()> onClickAction, std::string_view titleText,
                                  std::string_view subtitleText, std::string_view buttonText);
    void Configure(PopupType type, std::function<void()> onClickAction, std::string_view titleText,
                   std::string_view subtitleText, std::string_view buttonText);

    // Taps forwarded by the view.
    void OnCtaClicked();
    void OnCancelClicked() { _pattern.OnCancel(); }
    void OnTapReleased(bool overRootItself) { _pattern.OnTapReleased(overRootItself); }

    const std::string& title() const { return _title; }
    const std::string& subtitle() const { return _subtitle; }
    bool subtitleVisible() const { return _subtitleVisible; }
    const std::string& ctaButtonText() const { return _ctaButtonText; }
    bool logoVisible() const { return _logoVisible; }
    int Revision() const { return _revision; }
    ScreenPresenter& Screen() { return _screenPresenter; }

private:
    void Fill(std::function<void()> listener, std::string_view titleText, std::string_view subtitleText,
              std::string_view buttonText);

    ScreenPresenter& _screenPresenter;
    NavigationSystem* _navigationSystem;
    PopupPattern _pattern;
    std::function<void()> _ctaListener;
    std::string _title;
    std::string _subtitle;
    std::string _ctaButtonText;
    bool _subtitleVisible = false;
    bool _logoVisible = true;
    int _revision = 0;
};

}  // namespace rf
