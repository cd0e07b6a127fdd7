#pragma once

#include <string_view>

#include "engine/render/IRenderer.h"
#include "engine/scene/Vec3.h"

namespace rf {

class ArtRegistry;
class Button;
class CameraShake;
class MainCameraHelper;
class Sprite;
class DragCamera;
class IEffectPlayer;
class ILaunchControl;
class Node;
class ParticleEffect;
class Scene;
class Text;

// The rocket leaving: a countdown (3, 2, 1, each with its beep), ignition
// with the camera shaking, then an accelerating climb with smoke under it
// and confetti over the pad, the camera close behind it up through the sky,
// which darkens to a starry night, into the space above; at its end the
// launch itself (the new run). A tap anywhere skips straight to the launch, which
// happens once whichever way the animation ends. Under reduced motion there
// is no animation: the launch happens at once. The rocket is the yard's
// ("World/RocketYard/Rocket"); without it the launch happens at once too.
class LaunchAnimation {
public:
    // The launch, in seconds: the countdown, ignition, lift-off, then the
    // new run.
    static constexpr float kCountdown = 3.0f;
    static constexpr float kIgnition = 1.2f;
    static constexpr float kFlight = 4.0f;
    static constexpr float kConfettiAt = kCountdown + kIgnition + 0.8f;
    // How far the space above the sky reaches, in world units.
    static constexpr float kSpaceHeight = 60.0f;
    static constexpr std::string_view kSpaceArt = "launch_space";

    // The night sky's picture (its tint's alpha is how dark it is).
    static void RegisterArt(ArtRegistry& art);

    // Builds the exhaust and the confetti beside the yard's rocket, and the
    // countdown over the canvas. Everything given outlives the animation.
    LaunchAnimation(Scene& scene, ILaunchControl& launch, IEffectPlayer& effects, DragCamera& drag, CameraShake& shake,
                    MainCameraHelper& camera);
    LaunchAnimation(const LaunchAnimation&) = delete;
    LaunchAnimation& operator=(const LaunchAnimation&) = delete;

    // Sets the rocket going, or launches at once when it cannot fly or
    // motion is reduced.
    void Start();
    // Straight to the launch.
    void Skip();
    bool IsPlaying() const { return _playing; }
    void Update(float deltaSeconds);
    void SetCanvasSize(Vec2 size);
    // The sky goes on above its picture (the finished rocket's view reaches
    // past its edge).
    void ShowAboveTheSky(bool show);

    Node* Rocket() const { return _rocket; }
    // Over the whole canvas while the rocket goes: it takes every tap (a
    // skip) and holds the countdown.
    Node& Overlay() const { return _overlay; }
    const Text& Count() const { return _count; }
    // How dark the sky is: 0 by day, 1 in space.
    float Darkness() const;

private:
    // The camera to the rocket's middle, `lead` units above it.
    void Follow(float lead = 0.0f);
    // The launch, once.
    void Finish();

    ILaunchControl& _launch;
    IEffectPlayer& _effects;
    DragCamera& _drag;
    CameraShake& _shake;
    MainCameraHelper& _camera;
    Node* _rocket = nullptr;
    Sprite* _space = nullptr;
    Vec3 _rocketHome{};
    ParticleEffect* _smoke = nullptr;
    ParticleEffect* _confetti = nullptr;
    Node& _overlay;
    Text& _count;
    Text& _skipHint;
    bool _playing = false;
    bool _confettiPlayed = false;
    bool _ignited = false;
    int _shownCount = 0;
    float _time = 0.0f;
    float _followed = 0.0f;
};

}  // namespace rf
