#pragma once

namespace rf {

// The easing curves of tweens (Penner's equations).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for a time fraction t (clamped to 0…1); 0 at t = 0 and
// 1 at t = 1 for every curve, overshooting in between for back and elastic.
float EaseValue(Ease ease, float t);

}  // namespace rf
