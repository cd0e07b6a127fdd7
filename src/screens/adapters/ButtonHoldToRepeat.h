#pragma once

#include "engine/Reactive.h"
#include "engine/scene/Button.h"
#include "screens/HoldToRepeat.h"

namespace rf {

// Feeds a scene button's presses and releases to a hold-to-repeat, for as
// long as this object lives. Both must outlive it.
class ButtonHoldToRepeat {
public:
    ButtonHoldToRepeat(Button& button, HoldToRepeat& repeat);
    ButtonHoldToRepeat(const ButtonHoldToRepeat&) = delete;
    ButtonHoldToRepeat& operator=(const ButtonHoldToRepeat&) = delete;

private:
    Subscription _downs;
    Subscription _ups;
};

}  // namespace rf
