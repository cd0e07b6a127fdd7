#pragma once

#include <any>
#include <memory>
#include <vector>

#include "screens/IEffectPlayer.h"
#include "screens/IScreenRoot.h"
#include "screens/ScreenPresenter.h"

namespace rf {

// The one game-wide stack of open popups. It shows and closes them with
// their transitions, refuses a new show while a transition it started is
// running, and plays the close sound. It does not own the screens: an entry
// whose presenter has been destroyed (its scene left) is skipped.
class NavigationSystem {
public:
    explicit NavigationSystem(IEffectPlayer& effects);
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Ignored while a transition runs. Fills the popup (its show callback
    // with `extraData`) before its show transition starts, then pushes it.
    void Show(ScreenPresenter& screenPresenter, const std::any& extraData = {}, bool setAsLastSibling = true);
    // Hide transition, then pop and hide; the close sound plays at once.
    void Close(ScreenPresenter& screenPresenter);
    // Pops and hides the top popup at once: no transition, no sound.
    void ForceCloseCurrentScreen();
    void AddScreenToStack(ScreenPresenter& screenPresenter);
    // Pops only when this screen is on top.
    void RemoveScreenFromStack(ScreenPresenter& screenPresenter);
    void EnableOverlay(bool enable, IScreenRoot& overlayController);

    int GetStackCount() const;
    // The popup on top, or null (also when its presenter is gone).
    ScreenPresenter* Top() const;
    bool CheckAnimationPlaying() const;
    static bool CheckScreenPresenterPlaying(const ScreenPresenter& screenPresenter);
    // A show or hide transition started here is running.
    bool IsPopupAnimating() const;

private:
    struct Entry {
        ScreenPresenter* screen;
        std::weak_ptr<const void> life;
        bool Alive() const { return !life.expired(); }
    };

    void SetAnimating(ScreenPresenter& screen);

    IEffectPlayer& _effects;
    std::vector<Entry> navigationStack;
    bool _popupAnimating = false;
    // The screen whose transition set the flag last: if it is destroyed
    // mid-transition its completion never comes, and the flag must not stay
    // set for the rest of the game.
    std::weak_ptr<const void> _animatingLife;
};

}  // namespace rf
