#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Scheduler.h"
#include "screens/IScreenRoot.h"
#include "screens/IScreenTransitionAnimation.h"

namespace rf {

// The screen component on a popup's root: its show and hide callbacks, its
// close action, its two transitions, and its visibility (the root's canvas
// group: alpha 1 and catching taps when shown, alpha 0 and letting taps
// through when hidden). The root must outlive the presenter.
class ScreenPresenter {
public:
    using ShowCallback = std::function<void(const std::any& extraData)>;

    ScreenPresenter(IScreenRoot& root, Scheduler& scheduler);
    ScreenPresenter(const ScreenPresenter&) = delete;
    ScreenPresenter& operator=(const ScreenPresenter&) = delete;

    // Called with the show request's extra data when the popup is shown.
    ShowCallback OnShowCallback;
    std::function<void()> OnHideCallback;
    // The popup's close action; the navigation installs it on push.
    std::function<void()> OnClose;
    std::unique_ptr<IScreenTransitionAnimation> OnShowTransitionAnimation;
    std::unique_ptr<IScreenTransitionAnimation> OnHideTransitionAnimation;
    // While false, a show transition waits (checked once per frame).
    bool ReadyToShow = true;
    bool isOnPosition = false;

    // Marks the popup shown, optionally brings it to the front, and makes it
    // visible at once when it has no show transition.
    void ShowOnPosition(const std::any& extraData, bool setAsLastSibling);
    void ActivateScreen();
    void DeactivateScreen();
    void SetAsLastSibling();
    // Hides the popup.
    void MoveToInitialPosition();
    // Plays the show transition as soon as ReadyToShow holds; `callback` runs
    // after the screen has been activated at its end.
    void PerformShowAnimationWhenReady(std::function<void()> callback);
    IAlphaTarget& GetCanvasGroup();

    // Runs the close action if one is installed (what a cancel control or a
    // tap on the backdrop does).
    void RequestClose();

    std::string_view Name() const { return _root.Name(); }
    IScreenRoot& Root() { return _root; }
    // Expires when the presenter is destroyed: holders of a plain pointer
    // (the navigation stack) check it before touching the screen.
    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    void PlayShowTransition(std::function<void()> callback);

    IScreenRoot& _root;
    Scheduler& _scheduler;
    IAlphaTarget* _canvasGroup;
    std::shared_ptr<const void> _life;
    TimerHandle _readyWait;
};

}  // namespace rf
