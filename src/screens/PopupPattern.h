#pragma once

#include "engine/Scheduler.h"
#include "screens/ScreenPresenter.h"

namespace rf {

// What every popup does on its first frame, before its first show request:
// install the fade-and-scale transitions on its root, and close through the
// screen's close action on its cancel control or on a tap released on its
// backdrop (the root itself, not a control or element of the panel). The
// popup class still installs its own show callback.
class PopupPattern {
public:
    PopupPattern(ScreenPresenter& screen, Scheduler& scheduler);

    // The cancel control was tapped.
    void OnCancel();
    // A tap was released on the popup; `overRootItself` tells whether the
    // object under the pointer is the root (the backdrop).
    void OnTapReleased(bool overRootItself);

    ScreenPresenter& Screen() { return _screen; }

private:
    ScreenPresenter& _screen;
};

}  // namespace rf
