/*
 * Forwards a button's presses and releases to the repeat, ignoring the integer that each event
 * carries.
 */
#include "screens/adapters/ButtonHoldToRepeat.h"

namespace rf {

ButtonHoldToRepeat::ButtonHoldToRepeat(Button& button, HoldToRepeat& repeat)
    : _downs(button.PointerDowns().Subscribe([&repeat](const int&) { repeat.OnPointerDown(); })),
      _ups(button.PointerUps().Subscribe([&repeat](const int&) { repeat.OnPointerUp(); })) {}

}  // namespace rf
