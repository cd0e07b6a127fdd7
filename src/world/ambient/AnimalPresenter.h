#pragma once

#include "engine/scene/Component.h"
#include "world/ambient/AmbientSound.h"

namespace rf {

// An animal that makes its sound when tapped, unless it is already at it.
class AnimalPresenter final : public Component {
public:
    AnimalPresenter(IEffectPlayer& effects, Audio clip) : audioSource(effects, clip) {}

    void Update(float dt) override { audioSource.Update(dt); }
    bool OnTap() { return audioSource.Play(); }

private:
    AmbientSound audioSource;
};

}  // namespace rf
