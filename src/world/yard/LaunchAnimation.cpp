#include "world/yard/LaunchAnimation.h"

#include <cmath>
#include <string>

#include "control/launch/ILaunchControl.h"
#include "engine/scene/Button.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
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
constexpr Color kCountColor{255, 255, 255, 255};
constexpr Color kHintColor{255, 255, 255, 220};

}  // namespace

LaunchAnimation::LaunchAnimation(Scene& scene, ILaunchControl& launch, IEffectPlayer& effects, DragCamera& drag,
                                 CameraShake& shake)
    : _launch(launch),
      _effects(effects),
      _drag(drag),
      _shake(shake),
      _overlay(MakeChild(scene.Canvas(), "LaunchOverlay", {0, 0}, {1125.0f, 2436.0f})),
      _count(MakeLabel(_overlay, "Count", {0, 300.0f}, {600.0f, 420.0f}, 360.0f, kCountColor)),
      _skipHint(MakeLabel(_overlay, "SkipHint", {0, -900.0f}, {900.0f, 90.0f}, 48.0f, kHintColor)) {
    _skipHint.SetText("Tap to skip");
    _overlay.AddComponent<Button>().AddListener([this] { Skip(); });
    _overlay.SetActive(false);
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

void LaunchAnimation::SetCanvasSize(Vec2 size) {
    _overlay.SetSize(size);
    _skipHint.GetNode().SetLocalPosition(0.0f, -size.y * 0.5f + 160.0f);
}

void LaunchAnimation::Start() {
    if (_playing) return;
    if (!_launch.CanLaunch() || _rocket == nullptr || Motion::Reduced()) {
        _launch.Launch();
        return;
    }
    _playing = true;
    _ignited = false;
    _confettiPlayed = false;
    _shownCount = 0;
    _time = 0.0f;
    _overlay.SetActive(true);
    // Over the popup that is still closing, so the first tap skips.
    _overlay.SetAsLastSibling();
    Follow();
    Update(0.0f);
}

void LaunchAnimation::Skip() {
    if (_playing) Finish();
}

void LaunchAnimation::Finish() {
    _playing = false;
    _overlay.SetActive(false);
    if (_smoke != nullptr) _smoke->Stop();
    _launch.Launch();
}

void LaunchAnimation::Update(float dt) {
    if (!_playing) return;
    _time += dt;
    if (_time < kCountdown) {
        // 3, 2, 1: each second its number and its beep.
        const int count = 3 - static_cast<int>(std::floor(_time));
        if (count != _shownCount) {
            _shownCount = count;
            _count.SetText(std::to_string(count));
            _effects.PlaySound(Audio::countdown_beep);
        }
        const float inSecond = _time - std::floor(_time);
        _count.GetNode().SetLocalScale(1.25f - 0.25f * std::min(1.0f, inSecond * 4.0f));
        return;
    }
    if (!_ignited) {
        _ignited = true;
        _count.SetText("");
        _effects.PlaySound(Audio::rocket_ignition);
        _shake.InduceStress(0.6f);
        if (_smoke != nullptr) _smoke->Play();
    }
    if (_time < kCountdown + kIgnition) {
        _shake.InduceStress(0.25f);
        return;
    }
    // Lift-off: an accelerating climb, the camera close behind.
    const float t = _time - kCountdown - kIgnition;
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
    if (t >= kFlight) Finish();
}

void LaunchAnimation::Follow() {
    const Vec3 at = _rocket->WorldPosition();
    _drag.MoveToPosition({at.x, at.y + kRocketMiddle, 0.0f});
}

}  // namespace rf
