/*
 * Switches a popup root between hidden and visible through its canvas group. Without a show
 * transition, ShowOnPosition activates the screen at once; with one, activation is left to
 * PerformShowAnimationWhenReady, which waits on the scheduler if needed and activates when the
 * transition ends. MoveToInitialPosition hides the screen without playing a transition.
 */
#include "screens/ScreenPresenter.h"

#include <string>
#include <utility>

#include "engine/Log.h"

namespace rf {

ScreenPresenter::ScreenPresenter(IScreenRoot& root, Scheduler& scheduler)
    : _root(root), _scheduler(scheduler), _canvasGroup(&root.CanvasGroup()), _life(std::make_shared<int>(0)) {}

void ScreenPresenter::ShowOnPosition(const std::any& extraData, bool setAsLastSibling) {
    isOnPosition = true;
    if (setAsLastSibling) {
        SetAsLastSibling();
    }
    if (!OnShowTransitionAnimation) {
        if (OnShowCallback) {
            OnShowCallback(extraData);
        }
        ActivateScreen();
    }
}

void ScreenPresenter::ActivateScreen() {
    _canvasGroup = &_root.CanvasGroup();
    _canvasGroup->SetAlpha(1.0f);
    _canvasGroup->SetBlocksRaycasts(true);
}

void ScreenPresenter::DeactivateScreen() {
    _canvasGroup->SetAlpha(0.0f);
    _canvasGroup->SetBlocksRaycasts(false);
}

void ScreenPresenter::SetAsLastSibling() {
    _root.SetAsLastSibling();
}

void ScreenPresenter::MoveToInitialPosition() {
    Log::Info("try to close " + std::string(_root.Name()));
    isOnPosition = false;
    // The hide callback runs while the screen is still visible, but with isOnPosition already
    // false.
    if (OnHideCallback) {
        OnHideCallback();
    }
    DeactivateScreen();
}

void ScreenPresenter::PerformShowAnimationWhenReady(std::function<void()> callback) {
    if (ReadyToShow) {
        // Drops a wait left by an earlier call, which would otherwise play the transition a second
        // time.
        _readyWait.Dispose();
        PlayShowTransition(std::move(callback));
        return;
    }
    // The step returns true to be asked again and false once it has started the transition; the
    // callback is moved out, so it can be handed over once.
    _readyWait = _scheduler.Step([this, callback = std::move(callback)](double) mutable {
        if (!ReadyToShow) {
            return true;
        }
        PlayShowTransition(std::move(callback));
        return false;
    });
}

void ScreenPresenter::PlayShowTransition(std::function<void()> callback) {
    auto onEnd = [this, callback = std::move(callback)] {
        ActivateScreen();
        if (callback) {
            callback();
        }
    };
    if (OnShowTransitionAnimation) {
        OnShowTransitionAnimation->PerformAnimation(std::move(onEnd));
    } else {
        // Without a transition there is nothing to wait for.
        onEnd();
    }
}

IAlphaTarget& ScreenPresenter::GetCanvasGroup() {
    return *_canvasGroup;
}

void ScreenPresenter::RequestClose() {
    if (OnClose) {
        // The action may replace itself (a new push), so run a copy.
        auto close = OnClose;
        close();
    }
}

}  // namespace rf
