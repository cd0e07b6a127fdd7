#pragma once

#include "engine/render/IRenderer.h"
#include "engine/scene/ParticleEffect.h"

namespace rf {

// Every particle effect the views play, by name, so that their look is tuned
// in one place (as the pictures are). World presets are in world units; the
// special roll's sparkles are in canvas units.
namespace ParticlePresets {

// The dust a worker's push throws off the conveyor.
ParticleSettings PushDust();

// The burst over a finished rocket stage: gold sparks, white smoke and
// confetti.
ParticleSettings StageSparks();
ParticleSettings StageSmoke();
ParticleSettings StageConfetti();

// The launch: the exhaust under the climbing rocket (it loops until
// stopped) and the confetti over the pad.
ParticleSettings LaunchExhaust();
ParticleSettings LaunchConfetti();

// The special roll panel's looping sparkles, starting in `from`.
ParticleSettings RollSparkles(Color from);

}  // namespace ParticlePresets
}  // namespace rf
