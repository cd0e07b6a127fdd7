#pragma once

#include "engine/scene/Component.h"
#include "world/ambient/AmbientSound.h"

namespace rf {

class SpineAnimation;

// An alligator that grumbles when tapped, but only while it is awake: more
// than 1 s and less than 6 s into its action, and not while it grumbles.
class AlligatorHelper final : public Component {
public:
    static constexpr float kAwakeFrom = 1.0f;
    static constexpr float kAwakeUntil = 6.0f;

    AlligatorHelper(IEffectPlayer& effects, Audio clip) : audioSource(effects, clip) {}

    void OnAttached() override;
    void Update(float dt) override { audioSource.Update(dt); }
    // Returns whether the sound started.
    bool OnTap();

private:
    SpineAnimation* skeletonAnimation = nullptr;
    AmbientSound audioSource;
};

}  // namespace rf
