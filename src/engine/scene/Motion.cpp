/*
 * Holds one process-wide flag that the helpers read on each call, so a change applies from the
 * next call on.
 */
#include "engine/scene/Motion.h"

#include <cmath>

namespace rf::Motion {

namespace {
bool gReduced = false;
}  // namespace

void SetReduced(bool reduced) {
    gReduced = reduced;
}

bool Reduced() {
    return gReduced;
}

float Bob(float amplitude, float phase) {
    return gReduced ? 0.0f : amplitude * std::sin(phase);
}

float ParticleShare() {
    return gReduced ? 0.5f : 1.0f;
}

}  // namespace rf::Motion
