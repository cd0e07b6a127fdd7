#pragma once

#include "screens/PopupTransition.h"

namespace rf {

// A popup fades out while its panel shrinks to a tenth of its size (in-cubic).
class PopupHideTransition final : public PopupTransition {
public:
    PopupHideTransition(IScreenRoot& root, Scheduler& scheduler)
        : PopupTransition(root, scheduler, 0.0f, 1.0f, 0.1f, Ease::InCubic) {}
};

}  // namespace rf
