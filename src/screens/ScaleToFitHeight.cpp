/*
 * Lets one Update pass, then scales on the second: a height of 920 against 1150 gives 0.8.
 */
#include "screens/ScaleToFitHeight.h"

#include <algorithm>

namespace rf {

void ScaleToFitHeight::Update() {
    if (_frames > 1) {
        return;
    }
    if (++_frames < 2) {
        return;
    }
    const float scale = HeightToFit > 0.0f ? _rect.Height() / HeightToFit : 1.0f;
    _rect.SetScale(std::clamp(scale, 0.0f, 1.0f));
}

}  // namespace rf
