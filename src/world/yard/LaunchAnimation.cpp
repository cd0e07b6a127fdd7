#include "world/yard/LaunchAnimation.h"

#include "control/launch/ILaunchControl.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "screens/IEffectPlayer.h"
#include "world/art/ParticlePresets.h"
#include "world/camera/CameraShake.h"
#include "world/camera/DragCamera.h"

namespace rf {

namespace {

// The camera looks at the rocket's middle, not at its pad.
constexpr float kRocketMiddle = 3.0f;
// How often the camera catches up with the climbing rocket.
constexpr float kFollowSeconds = 0.25f;

}  // namespace

LaunchAnimation::LaunchAnimation(Scene& scene, ILaunchControl& launch, IEffectPlayer& effects, DragCamera& drag,
                                 CameraShake& shake)
    : _launch(launch), _effects(effects), _drag(drag), _shake(shake) {
    _rocket = scene.Find("World/RocketYard/Rocket");
    if (_rocket == nullptr) return;
    _rocketHome = _rocket->LocalPosition();
    Node& exhaust = _rocket->CreateChild("Exhaust");
    exhaust.SetLocalPosition(0.0f, 0.1f);
    exhaust.SetSorting(_rocket->SortingLayer(), 12);
    _smoke = &exhaust.AddComponent<ParticleEffect>(ParticlePresets::LaunchExhaust(), 21);
    if (_rocket->Parent() == nullptr) return;
    Node& confetti = _rocket->Parent()->CreateChild("LaunchConfetti");
    confetti.SetLocalPosition({_rocketHome.x, _rocketHome.y + 1.0f, _rocketHome.z - 0.1f});
    confetti.SetSorting(_rocket->SortingLayer(), 14);
    _confetti = &confetti.AddComponent<ParticleEffect>(ParticlePresets::LaunchConfetti(), 22);
}

void LaunchAnimation::Start() {
    if (!_launch.CanLaunch() || _rocket == nullptr) {
        _launch.Launch();
        return;
    }
    _playing = true;
    _time = 0.0f;
    _effects.PlaySound(Audio::rocket_stage_build);
    _shake.InduceStress(0.6f);
    if (_smoke != nullptr) _smoke->Play();
    Follow();
}

void LaunchAnimation::Update(float dt) {
    if (!_playing) return;
    _time += dt;
    if (_time < kIgnition) {
        _shake.InduceStress(0.25f);
        return;
    }
    // Lift-off: an accelerating climb, the camera close behind.
    const float t = _time - kIgnition;
    Vec3 p = _rocketHome;
    p.y += 2.5f * t * t + 1.0f * t;
    _rocket->SetLocalPosition(p);
    // The camera follows as far as the sky's edge; the rocket goes on.
    _followed += dt;
    if (_followed >= kFollowSeconds) {
        _followed = 0.0f;
        Follow();
    }
    if (!_confettiPlayed && _time >= kConfettiAt && _confetti != nullptr) {
        _confettiPlayed = true;
        _confetti->Play();
    }
    if (t >= kFlight) {
        _playing = false;
        if (_smoke != nullptr) _smoke->Stop();
        _launch.Launch();
    }
}

void LaunchAnimation::Follow() {
    const Vec3 at = _rocket->WorldPosition();
    _drag.MoveToPosition({at.x, at.y + kRocketMiddle, 0.0f});
}

}  // namespace rf
