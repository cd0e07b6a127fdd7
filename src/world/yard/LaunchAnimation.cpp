#include "world/yard/LaunchAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "control/launch/ILaunchControl.h"
#include "engine/i18n/Translate.h"
#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Button.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "screens/IEffectPlayer.h"
#include "screens/art/HudArt.h"
#include "world/WorldLayout.h"
#include "world/art/ParticlePresets.h"
#include "world/art/YardArt.h"
#include "world/camera/CameraShake.h"
#include "world/camera/DragCamera.h"
#include "world/camera/MainCameraHelper.h"

namespace rf {

namespace {

// The camera looks at the rocket's middle, not at its pad.
constexpr float kRocketMiddle = 3.0f;
// How often the camera catches up with the climbing rocket, and how far
// ahead of it (in seconds of its climb) it aims.
constexpr float kFollowSeconds = 0.1f;
constexpr float kLeadSeconds = 0.6f;
// Half the rocket's acceleration, in units a second squared.
constexpr float kClimb = 1.6f;
constexpr Color kCountColor{255, 255, 255, 255};
constexpr Color kDusk{40, 48, 110, 255};
constexpr Color kNight{14, 18, 52, 255};
constexpr Color kSpace{4, 6, 20, 255};
constexpr Color kStar{255, 250, 230, 255};
constexpr int kStars = 90;
Color Mix(Color a, Color b, float share) {
    const auto mix = [share](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * share));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

// Over the sky and its sun and clouds, under the hills.
constexpr int kSpaceOrder = -8;
constexpr Color kHintColor{255, 255, 255, 255};
// Under the white texts, so they read over a bright sky as over the night.
constexpr Color kPlate{20, 24, 60, 150};

}  // namespace

void LaunchAnimation::RegisterArt(ArtRegistry& art) {
    art.Register(std::string(kSpaceArt), [](Shapes& shapes, const Affine2&, Vec2 size, Color tint, float) {
        // The tint's red is how dark it is (its alpha fades the picture).
        const float dark = static_cast<float>(tint.r) / 255.0f;
        const float left = -size.x * 0.5f;
        const float bottom = -size.y * 0.5f;
        const float skyHeight = size.y - kSpaceHeight;
        const auto night = [dark](Color c, float share) {
            return Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(255.0f * dark * share))};
        };
        // Over the day's sky a dusk that deepens upwards; above the sky's
        // picture, where nothing lies behind, the same colours opaque.
        if (dark > 0.0f)
            shapes.GradientRect(left, bottom, size.x, skyHeight, night(kDusk, 0.55f), night(kNight, 0.95f));
        shapes.GradientRect(left, bottom + skyHeight, size.x, kSpaceHeight, Mix(YardArt::kSkyTop, kNight, 0.95f * dark),
                            Mix(YardArt::kSkyTop, kSpace, dark));
        // The same stars every time, brighter the higher they stand.
        uint32_t seed = 0x5747u;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < kStars && dark > 0.0f; ++i) {
            const float x = left + next() * size.x;
            const float y = bottom + skyHeight * 0.35f + next() * (size.y - skyHeight * 0.35f);
            const float r = 0.03f + next() * 0.05f;
            const float height = std::min(1.0f, (y - bottom) / skyHeight);
            shapes.Circle({x, y}, r, night(kStar, height * (0.5f + 0.5f * next())));
        }
    });
}

LaunchAnimation::LaunchAnimation(Scene& scene, ILaunchControl& launch, IEffectPlayer& effects, DragCamera& drag,
                                 CameraShake& shake, MainCameraHelper& camera)
    : _launch(launch),
      _effects(effects),
      _drag(drag),
      _shake(shake),
      _camera(camera),
      _overlay(MakeChild(scene.Canvas(), "LaunchOverlay", {0, 0}, {1125.0f, 2436.0f})),
      _count(MakeLabel(
          MakePicture(_overlay, "CountPlate", HudArt::kPillButton, {230.0f, 300.0f}, {340.0f, 340.0f}, kPlate), "Count",
          {0, 10.0f}, {340.0f, 340.0f}, 270.0f, kCountColor)),
      _skipHint(
          MakeLabel(MakePicture(_overlay, "SkipPlate", HudArt::kPillButton, {0, -900.0f}, {420.0f, 100.0f}, kPlate),
                    "SkipHint", {0, 4.0f}, {400.0f, 100.0f}, 46.0f, kHintColor)) {
    _skipHint.SetText(Msg("Tap to skip"));
    _overlay.AddComponent<Button>().AddListener([this] { Skip(); });
    _overlay.SetActive(false);
    _rocket = scene.Find("World/RocketYard/Rocket");
    if (Node* backdrop = scene.Find("World/RocketYard/Backdrop")) {
        // From above the hills to the top of the space the rocket flies into,
        // over the sky and its clouds, under the hills and the ground.
        const float bottom = WorldLayout::kYardGround + 1.6f;
        const float height = WorldLayout::kSkyTop - bottom + kSpaceHeight;
        Node& space = MakeChild(*backdrop, "Space", {0.0f, bottom + height * 0.5f}, {WorldLayout::kWorldWidth, height});
        space.SetSorting(backdrop->SortingLayer(), kSpaceOrder);
        _space = &space.AddComponent<Sprite>(std::string(kSpaceArt));
        _space->SetColor(Color{0, 255, 255, 255});
        space.SetActive(false);
    }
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

void LaunchAnimation::ShowAboveTheSky(bool show) {
    // Above the sky's picture the day's blue goes on, so a view that reaches
    // past its edge shows no gap.
    if (_space != nullptr && !_playing) _space->GetNode().SetActive(show);
}

void LaunchAnimation::SetCanvasSize(Vec2 size) {
    _overlay.SetSize(size);
    _skipHint.GetNode().Parent()->SetLocalPosition(0.0f, -size.y * 0.5f + 160.0f);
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
    _count.GetNode().Parent()->SetActive(true);
    _overlay.SetActive(true);
    // Over the popup that is still closing, so the first tap skips.
    _overlay.SetAsLastSibling();
    if (_space != nullptr) _space->GetNode().SetActive(true);
    // The camera may follow the rocket above the sky.
    _camera.SetTopHeadroom(MainCameraHelper::kSkyEdgeHeadroom + kSpaceHeight);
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
        _count.GetNode().Parent()->SetLocalScale(1.2f - 0.2f * std::min(1.0f, inSecond * 4.0f));
        return;
    }
    if (!_ignited) {
        _ignited = true;
        _count.GetNode().Parent()->SetActive(false);
        // The scaffolding stays on the ground.
        for (std::size_t i = 0; i < _rocket->ChildCount(); ++i)
            if (_rocket->Child(i).Name() == "Stairs") _rocket->Child(i).SetActive(false);
        _effects.PlaySound(Audio::rocket_ignition);
        _shake.InduceStress(0.6f);
        if (_smoke != nullptr) _smoke->Play();
    }
    if (_time < kCountdown + kIgnition) {
        _shake.InduceStress(0.25f);
        return;
    }
    // Lift-off: an accelerating climb, the camera close behind, aimed
    // ahead by the rocket's speed so its glide keeps up.
    const float t = _time - kCountdown - kIgnition;
    Vec3 p = _rocketHome;
    p.y += kClimb * t * t + t;
    _rocket->SetLocalPosition(p);
    _followed += dt;
    if (_followed >= kFollowSeconds) {
        _followed = 0.0f;
        Follow((2.0f * kClimb * t + 1.0f) * kLeadSeconds);
    }
    if (!_confettiPlayed && _time >= kConfettiAt && _confetti != nullptr) {
        _confettiPlayed = true;
        _confetti->Play();
    }
    if (_space != nullptr) {
        // Darker as the rocket climbs: full night in its last second.
        const float share = std::clamp(t / (kFlight - 1.0f), 0.0f, 1.0f);
        const float dark = share * share * (3.0f - 2.0f * share);
        _space->SetColor(Color{static_cast<uint8_t>(std::lround(255.0f * dark)), 255, 255, 255});
    }
    if (t >= kFlight) Finish();
}

float LaunchAnimation::Darkness() const {
    return _space != nullptr && _space->GetNode().ActiveSelf() ? static_cast<float>(_space->GetColor().r) / 255.0f
                                                               : 0.0f;
}

void LaunchAnimation::Follow(float lead) {
    const Vec3 at = _rocket->WorldPosition();
    _drag.MoveToPosition({at.x, at.y + kRocketMiddle + lead, 0.0f});
}

}  // namespace rf
