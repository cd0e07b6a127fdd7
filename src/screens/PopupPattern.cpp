/*
 * Gives a screen its show and hide transitions on construction, then turns cancel taps and taps on
 * the backdrop into close requests; a tap released on the panel does nothing.
 */
#include "screens/PopupPattern.h"

#include <memory>

#include "screens/PopupHideTransition.h"
#include "screens/PopupShowTransition.h"

namespace rf {

PopupPattern::PopupPattern(ScreenPresenter& screen, Scheduler& scheduler) : _screen(screen) {
    _screen.OnShowTransitionAnimation = std::make_unique<PopupShowTransition>(screen.Root(), scheduler);
    _screen.OnHideTransitionAnimation = std::make_unique<PopupHideTransition>(screen.Root(), scheduler);
}

void PopupPattern::OnCancel() {
    _screen.RequestClose();
}

void PopupPattern::OnTapReleased(bool overRootItself) {
    if (overRootItself) {
        _screen.RequestClose();
    }
}

}  // namespace rf
