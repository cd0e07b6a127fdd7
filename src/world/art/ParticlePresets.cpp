/*
 * Builds the settings for the particle effects, each function returning a fresh value that the
 * caller may change without touching the preset. Fields that a preset does not name keep the
 * defaults of ParticleSettings, and the named ones must stay in the order that struct declares
 * them, or the code will not compile. The end colours have alpha 0, so particles fade out instead
 * of vanishing abruptly.
 */
#include "world/art/ParticlePresets.h"

#include "world/art/YardArt.h"

namespace rf::ParticlePresets {

ParticleSettings PushDust() {
    return {.maxParticles = 16,
            .burst = 8,
            .lifetime = 0.45f,
            .speedMin = 0.8f,
            .speedMax = 1.8f,
            .gravity = {0.0f, -3.0f},
            .sizeStart = 0.09f,
            .colorStart = {255, 241, 118, 255},
            .colorEnd = {255, 255, 255, 0}};
}

ParticleSettings StageSparks() {
    // A spark leaving straight up at 6 under a pull of 5 would need 1.2 s to reach its peak, so
    // the fastest are still rising when their 1.1 s end.
    return {.maxParticles = 48,
            .burst = 44,
            .lifetime = 1.1f,
            .speedMin = 2.5f,
            .speedMax = 6.0f,
            .gravity = {0, -5.0f},
            .sizeStart = 0.13f,
            .sizeEnd = 0.02f,
            .colorStart = YardArt::kGold,
            .colorEnd = {255, 112, 67, 0}};
}

ParticleSettings StageSmoke() {
    // Gravity points up here, so the smoke drifts upwards while each puff grows to about twice its
    // size.
    return {.maxParticles = 20,
            .burst = 18,
            .lifetime = 1.4f,
            .speedMin = 0.6f,
            .speedMax = 1.8f,
            .gravity = {0, 0.6f},
            .sizeStart = 0.35f,
            .sizeEnd = 0.75f,
            .colorStart = {255, 255, 255, 210},
            .colorEnd = {255, 255, 255, 0}};
}

ParticleSettings StageConfetti() {
    return {.maxParticles = 40,
            .burst = 36,
            .lifetime = 1.6f,
            .speedMin = 2.0f,
            .speedMax = 5.0f,
            .directionDegrees = 90,
            .spreadDegrees = 200,
            .gravity = {0, -3.0f},
            .sizeStart = 0.09f,
            .sizeEnd = 0.07f,
            .colorStart = {66, 165, 245, 255},
            .colorEnd = {229, 57, 53, 0}};
}

ParticleSettings LaunchExhaust() {
    // At 60 a second and 1.6 s of life about 96 particles are alive; with the burst of 20 that is
    // 116, just under the cap. Raise maxParticles along with the rate or the lifetime.
    return {.maxParticles = 120,
            .burst = 20,
            .rate = 60.0f,
            .loop = true,
            .lifetime = 1.6f,
            .speedMin = 0.8f,
            .speedMax = 2.6f,
            .directionDegrees = 270.0f,
            .spreadDegrees = 140.0f,
            .gravity = {0, 0.8f},
            .sizeStart = 0.35f,
            .sizeEnd = 1.1f,
            .colorStart = {255, 236, 179, 230},
            .colorEnd = {189, 189, 189, 0}};
}

ParticleSettings LaunchConfetti() {
    return {.maxParticles = 160,
            .burst = 150,
            .lifetime = 2.6f,
            .speedMin = 3.0f,
            .speedMax = 8.0f,
            .directionDegrees = 90.0f,
            .spreadDegrees = 160.0f,
            .gravity = {0, -4.0f},
            .sizeStart = 0.16f,
            .sizeEnd = 0.12f,
            .colorStart = {255, 202, 40, 255},
            .colorEnd = {229, 57, 53, 0}};
}

ParticleSettings RollSparkles(Color from) {
    // Speeds and sizes are far larger than in the other presets because they are canvas units. The
    // steady count is about 24 (22 a second for 1.1 s), well within the cap of 48 even with the
    // burst.
    return {.maxParticles = 48,
            .burst = 10,
            .rate = 22.0f,
            .loop = true,
            .lifetime = 1.1f,
            .speedMin = 50.0f,
            .speedMax = 120.0f,
            .directionDegrees = 90.0f,
            .spreadDegrees = 150.0f,
            .gravity = {0.0f, 30.0f},
            .sizeStart = 13.0f,
            .sizeEnd = 2.0f,
            .colorStart = from,
            .colorEnd = {255, 255, 255, 0}};
}

}  // namespace rf::ParticlePresets
