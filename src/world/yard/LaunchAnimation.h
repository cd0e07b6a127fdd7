#pragma once

#include "engine/scene/Vec3.h"

namespace rf {

class CameraShake;
class DragCamera;
class IEffectPlayer;
class ILaunchControl;
class Node;
class ParticleEffect;
class Scene;

// The rocket leaving: ignition with the camera shaking, then an
// accelerating climb with smoke under it, the camera close behind and
// confetti over the pad; at its end the launch itself (the new run). The
// rocket is the yard's ("World/RocketYard/Rocket"); without it the launch
// happens at once.
class LaunchAnimation {
public:
    // The launch, in seconds: ignition, lift-off, then the new run.
    static constexpr float kIgnition = 1.2f;
    static constexpr float kFlight = 3.3f;
    static constexpr float kConfettiAt = 2.0f;

    // Builds the exhaust and the confetti beside the yard's rocket.
    // Everything given outlives the animation.
    LaunchAnimation(Scene& scene, ILaunchControl& launch, IEffectPlayer& effects, DragCamera& drag, CameraShake& shake);
    LaunchAnimation(const LaunchAnimation&) = delete;
    LaunchAnimation& operator=(const LaunchAnimation&) = delete;

    // Sets the rocket going, or launches at once when it cannot fly.
    void Start();
    bool IsPlaying() const { return _playing; }
    void Update(float deltaSeconds);

    Node* Rocket() const { return _rocket; }

private:
    void Follow();

    ILaunchControl& _launch;
    IEffectPlayer& _effects;
    DragCamera& _drag;
    CameraShake& _shake;
    Node* _rocket = nullptr;
    Vec3 _rocketHome{};
    ParticleEffect* _smoke = nullptr;
    ParticleEffect* _confetti = nullptr;
    bool _playing = false;
    bool _confettiPlayed = false;
    float _time = 0.0f;
    float _followed = 0.0f;
};

}  // namespace rf
