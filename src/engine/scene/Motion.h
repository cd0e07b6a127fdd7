#pragma once

namespace rf {

// The player's "reduce motion" choice, for whatever moves only to catch the
// eye: no camera shake, fewer particles, no bobbing. One choice for the
// whole screen, set on the main thread (from the stored preference at start
// and from the settings when it changes).
namespace Motion {

void SetReduced(bool reduced);
bool Reduced();

// A bob of `amplitude` at `phase` radians; still under reduced motion.
float Bob(float amplitude, float phase);
// The share of particles an effect emits: 1, or half under reduced motion.
float ParticleShare();

}  // namespace Motion
}  // namespace rf
