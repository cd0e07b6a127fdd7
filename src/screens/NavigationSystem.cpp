/*
 * Shows and closes popups one transition at a time and keeps the open ones on a stack, the latest
 * on top. Show places the popup, starts its animation and stacks it; stacking also sets the
 * popup's OnClose, which leads back to Close. Entries and the animating flag each come with a life
 * token, because a popup can be destroyed while the navigation still refers to it.
 */
#include "screens/NavigationSystem.h"

#include <string>

#include "engine/Log.h"

namespace rf {

NavigationSystem::NavigationSystem(IEffectPlayer& effects) : _effects(effects) {}

void NavigationSystem::Show(ScreenPresenter& screenPresenter, const std::any& extraData, bool setAsLastSibling) {
    if (IsPopupAnimating()) {
        return;
    }
    screenPresenter.ShowOnPosition(extraData, setAsLastSibling);
    if (screenPresenter.OnShowTransitionAnimation) {
        // Raised before the callback runs, so a Show requested from inside OnShowCallback is
        // dropped. A popup without a show transition leaves the flag alone.
        SetAnimating(screenPresenter);
        if (screenPresenter.OnShowCallback) {
            screenPresenter.OnShowCallback(extraData);
        }
        screenPresenter.PerformShowAnimationWhenReady([this] { _popupAnimating = false; });
        if (setAsLastSibling) {
            screenPresenter.SetAsLastSibling();
        }
    }
    AddScreenToStack(screenPresenter);
}

void NavigationSystem::Close(ScreenPresenter& screenPresenter) {
    if (screenPresenter.OnHideTransitionAnimation) {
        SetAnimating(screenPresenter);
        // A closing popup catches no more taps: the next one is for what lies
        // under it, not for the fading backdrop.
        screenPresenter.Root().CanvasGroup().SetBlocksRaycasts(false);
        ScreenPresenter* screen = &screenPresenter;
        // The popup stays on the stack until its hide animation ends, and new Show requests are
        // dropped meanwhile. The callback captures this, so the navigation has to outlive the
        // animation.
        screenPresenter.OnHideTransitionAnimation->PerformAnimation([this, screen] {
            _popupAnimating = false;
            RemoveScreenFromStack(*screen);
            screen->MoveToInitialPosition();
        });
    } else {
        RemoveScreenFromStack(screenPresenter);
        screenPresenter.MoveToInitialPosition();
    }
    _effects.PlaySound(Audio::popup_closed);
}

// Takes the top popup away at once, with neither the hide animation nor the closing sound of
// Close. With an empty stack or a top popup that is gone, nothing happens.
void NavigationSystem::ForceCloseCurrentScreen() {
    if (navigationStack.empty() || !navigationStack.back().Alive()) {
        return;
    }
    ScreenPresenter* screen = navigationStack.back().screen;
    navigationStack.pop_back();
    screen->MoveToInitialPosition();
}

void NavigationSystem::AddScreenToStack(ScreenPresenter& screenPresenter) {
    // A popup whose scene went with a reload (the launch closes its popup
    // as the next run replaces the scene) never finishes closing.
    std::erase_if(navigationStack, [](const Entry& e) { return !e.Alive(); });
    // Showing the top popup again adds no second entry and keeps its OnClose. Only the top is
    // compared: with A below B, showing A gives A, B, A.
    if (!navigationStack.empty() && navigationStack.back().screen == &screenPresenter &&
        navigationStack.back().Alive()) {
        return;
    }
    navigationStack.push_back({&screenPresenter, screenPresenter.LifeToken()});
    Log::Info("ADD screen from stack " + std::string(screenPresenter.Name()) +
              " stack count = " + std::to_string(navigationStack.size()));
    ScreenPresenter* screen = &screenPresenter;
    screenPresenter.OnClose = [this, screen] { Close(*screen); };
}

// Only the top entry can leave: with A below B, a request for A changes nothing.
void NavigationSystem::RemoveScreenFromStack(ScreenPresenter& screenPresenter) {
    if (!navigationStack.empty() && navigationStack.back().screen == &screenPresenter &&
        navigationStack.back().Alive()) {
        navigationStack.pop_back();
    }
}

void NavigationSystem::EnableOverlay(bool enable, IScreenRoot& overlayController) {
    IAlphaTarget& group = overlayController.CanvasGroup();
    if (enable) {
        group.SetAlpha(1.0f);
        group.SetBlocksRaycasts(true);
        overlayController.SetAsLastSibling();
    } else {
        // Hiding leaves the overlay in its place among the siblings; only opacity and tap blocking
        // change.
        group.SetAlpha(0.0f);
        group.SetBlocksRaycasts(false);
    }
}

// Entries of destroyed popups still count here until the next AddScreenToStack purges them.
int NavigationSystem::GetStackCount() const {
    return static_cast<int>(navigationStack.size());
}

ScreenPresenter* NavigationSystem::Top() const {
    if (navigationStack.empty() || !navigationStack.back().Alive()) {
        return nullptr;
    }
    return navigationStack.back().screen;
}

// Asks the transitions of the stacked popups themselves, not the flag that Show tests, so the two
// can differ.
bool NavigationSystem::CheckAnimationPlaying() const {
    for (const Entry& e : navigationStack) {
        if (e.Alive() && CheckScreenPresenterPlaying(*e.screen)) {
            return true;
        }
    }
    return false;
}

bool NavigationSystem::CheckScreenPresenterPlaying(const ScreenPresenter& screenPresenter) {
    const auto playing = [](const std::unique_ptr<IScreenTransitionAnimation>& t) { return t && t->IsPlaying(); };
    return playing(screenPresenter.OnShowTransitionAnimation) || playing(screenPresenter.OnHideTransitionAnimation);
}

// A popup destroyed in mid-animation may never run the callback that clears the flag. The expired
// token then ends the animating state, or every later Show would be dropped.
bool NavigationSystem::IsPopupAnimating() const {
    return _popupAnimating && !_animatingLife.expired();
}

void NavigationSystem::SetAnimating(ScreenPresenter& screen) {
    _popupAnimating = true;
    _animatingLife = screen.LifeToken();
}

}  // namespace rf
