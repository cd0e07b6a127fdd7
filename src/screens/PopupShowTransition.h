#pragma once

#include "screens/PopupTransition.h"

namespace rf {

// A popup fades in while its panel grows from a tenth of its size (out-cubic).
class PopupShowTransition final : public PopupTransition {
public:
    PopupShowTransition(IScreenRoot& root, Scheduler& scheduler)
        : PopupTransition(root, scheduler, 1.0f, 0.1f, 1.0f, Ease::OutCubic) {}
};

}  // namespace rf
