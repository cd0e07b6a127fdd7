/*
 * Turns a finished rocket into a new run: a card on the canvas opens a popup, the popup's button
 * starts a timed animation, and the end of that animation calls the game's Launch. Outside the
 * animation, Update polls the launch state and shows or hides the card and the run line to match.
 * While the animation runs, that polling stops and one clock drives the shake, the climb, the
 * camera and the confetti. If the scene has no rocket node, confirming calls Launch directly.
 */
#include <memory>
#include <string>

#include "composition/MainScene.h"
#include "composition/MainSceneViews.h"
#include "control/GameSession.h"
#include "control/launch/RocketLaunch.h"
#include "engine/scene/Button.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/NavigationSystem.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/HudArt.h"
#include "screens/hud/HudLayout.h"
#include "world/camera/CameraShake.h"
#include "world/camera/DragCamera.h"

namespace rf {

namespace {

constexpr Color kInk{93, 52, 24, 255};
constexpr Color kAmount{230, 120, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGreen{67, 160, 71, 255};
constexpr Color kCard{255, 248, 225, 240};

// Where the quest card stands (under the cash, from the top-left corner).
constexpr float kCardMarginX = HudLayout::kCardMarginX;
constexpr float kCardWidth = HudLayout::kCardWidth;
constexpr float kCardHeight = HudLayout::kCardHeight;

// The launch, in seconds: ignition, lift-off, then the new run.
constexpr float kIgnition = 1.2f;
// The flight is counted from the end of ignition, the confetti from the start of the launch. So
// the confetti comes 0.8 s into the climb (2.0 - 1.2) and the new run starts after 4.5 s (1.2 +
// 3.3).
constexpr float kFlight = 3.3f;
constexpr float kConfettiAt = 2.0f;
// The camera looks at the rocket's middle, not at its pad.
constexpr float kRocketMiddle = 3.0f;

std::string FactorText(double factor) {
    return "x" + Utils::LNToString(LargeNumber(factor), 2);
}

// Returns the button, not its node, because the callers go on to add their listener to it. The
// caption's box is 20 units narrower than the pill, which keeps long text off the ends.
Button& Pill(Node& parent, const char* name, Vec2 at, Vec2 size, float font, const char* caption) {
    Node& node = MakeChild(parent, name, at, size);
    node.AddComponent<Sprite>(std::string(HudArt::kPillButton)).SetColor(kGreen);
    MakeLabel(node, "Text", {0, 4.0f}, {size.x - 20.0f, size.y}, font, kWhite).SetText(caption);
    return node.AddComponent<Button>();
}

// The finished rocket's launch: the quest card says the rocket is ready and
// holds the control, a popup tells what the launch keeps and what starts
// again, then the rocket leaves (ignition, smoke, the climb with the camera
// behind it, confetti) and the simulation's launch starts the new run. The
// HUD's run line shows the run and the investors once there are any.
class LaunchViews final : public MainSceneViews {
public:
    explicit LaunchViews(MainSceneContext& context)
        : _game(context.game),
          _scene(context.scene),
          _navigation(context.navigation),
          _effects(context.effects),
          _drag(context.drag),
          _shake(context.shake),
          _card(MakeChild(context.scene.Canvas(), "LaunchCard", {0, 0}, {kCardWidth, kCardHeight})),
          _runLine(MakeLabel(context.scene.Canvas(), "RunLine", {0, 0}, {1000.0f, 56.0f}, 40.0f, kInk)),
          _shell(context.scene.Canvas(), "LaunchPopup", context.game.GetScheduler()),
          _investors(MakeLabel(_shell.Panel(), "Investors", {0, 170.0f}, {860.0f, 120.0f}, 100.0f, kAmount)),
          _factor(MakeLabel(_shell.Panel(), "Factor", {0, 70.0f}, {860.0f, 70.0f}, 50.0f, kInk)),
          _kept(MakeLabel(_shell.Panel(), "Kept", {0, -30.0f}, {860.0f, 70.0f}, 42.0f, kInk)),
          _restart(MakeLabel(_shell.Panel(), "Restarts", {0, -150.0f}, {860.0f, 150.0f}, 40.0f, kInk)),
          _confirm(Pill(_shell.Panel(), "Action", {0, -330.0f}, {520.0f, 150.0f}, 64.0f, "Launch!")) {
        _card.AddComponent<Sprite>(std::string(HudArt::kPillButton)).SetColor(kCard);
        MakeLabel(_card, "Name", {-115.0f, 40.0f}, {490.0f, 70.0f}, 36.0f, kInk).SetText("Rocket ready for launch!");
        MakeLabel(_card, "Hint", {-110.0f, -30.0f}, {500.0f, 60.0f}, 34.0f, kAmount).SetText("Launch it for investors");
        _open = &Pill(_card, "Launch", {250.0f, 0.0f}, {220.0f, 120.0f}, 48.0f, "Launch");
        _open->AddListener([this] { OpenPopup(); });
        _card.SetActive(false);
        _runLine.GetNode().SetActive(false);

        _shell.SetTitle("Launch the rocket?");
        Node& body = _shell.Body().GetNode();
        body.SetLocalPosition(0.0f, 290.0f);
        body.SetSize({860.0f, 70.0f});
        _shell.SetBody("Investors join for this run's cash:");
        // The popup is asked to close before the launch starts, so that it does not cover the
        // animation.
        _confirm.AddListener([this] {
            _effects.PlaySound(Audio::buttop_tap);
            _shell.Screen().RequestClose();
            StartLaunch();
        });

        // The exhaust under the rocket and the confetti over the canvas.
        if (Node* rocket = _scene.Find("World/RocketYard/Rocket")) {
            // Without this node _rocket, _smoke and _confetti stay null, and StartLaunch then
            // skips the animation.
            _rocket = rocket;
            _rocketHome = rocket->LocalPosition();
            ParticleSettings smoke;
            // Room for the steady stream and the burst together: 60 a second living 1.6 s is 96
            // particles, and 20 more make 116.
            smoke.maxParticles = 120;
            smoke.burst = 20;
            smoke.rate = 60.0f;
            smoke.loop = true;
            smoke.lifetime = 1.6f;
            smoke.speedMin = 0.8f;
            smoke.speedMax = 2.6f;
            smoke.directionDegrees = 270.0f;
            smoke.spreadDegrees = 140.0f;
            smoke.gravity = {0, 0.8f};
            smoke.sizeStart = 0.35f;
            smoke.sizeEnd = 1.1f;
            smoke.colorStart = {255, 236, 179, 230};
            smoke.colorEnd = {189, 189, 189, 0};
            // A child of the rocket, so the source of the smoke climbs with it.
            Node& exhaust = rocket->CreateChild("Exhaust");
            exhaust.SetLocalPosition(0.0f, 0.1f);
            exhaust.SetSorting(rocket->SortingLayer(), 12);
            _smoke = &exhaust.AddComponent<ParticleEffect>(smoke, 21);
        }
        if (_rocket != nullptr && _rocket->Parent() != nullptr) {
            ParticleSettings confetti;
            confetti.maxParticles = 160;
            confetti.burst = 150;
            confetti.lifetime = 2.6f;
            confetti.speedMin = 3.0f;
            confetti.speedMax = 8.0f;
            confetti.directionDegrees = 90.0f;
            confetti.spreadDegrees = 160.0f;
            confetti.gravity = {0, -4.0f};
            confetti.sizeStart = 0.16f;
            confetti.sizeEnd = 0.12f;
            confetti.colorStart = {255, 202, 40, 255};
            confetti.colorEnd = {229, 57, 53, 0};
            // Hangs on the rocket's parent, not on the rocket, so the confetti bursts 1 unit above
            // the rocket's starting place while the rocket itself climbs away.
            Node& node = _rocket->Parent()->CreateChild("LaunchConfetti");
            node.SetLocalPosition({_rocketHome.x, _rocketHome.y + 1.0f, _rocketHome.z - 0.1f});
            node.SetSorting(_rocket->SortingLayer(), 14);
            _confetti = &node.AddComponent<ParticleEffect>(confetti, 22);
        }
        Refresh();
    }

    void Update(float deltaSeconds) override {
        // Refresh must not run during the animation: it sets the card from CanLaunch and would
        // bring back the card that StartLaunch has just hidden.
        if (_launching) {
            Animate(deltaSeconds);
            return;
        }
        Refresh();
    }

    void SetCanvasSize(Vec2 size) override {
        _canvas = size;
        // The quest panel's place and size.
        const float scale = HudLayout::CardScale(size);
        const float bottom = HudLayout::CardBottom(size);
        _card.SetLocalScale(scale);
        // The canvas has its origin in the middle and the card is placed by its centre. Hence half
        // the canvas width is taken off to reach the left edge, and half the card's scaled size is
        // added on both axes.
        _card.SetLocalPosition(-size.x * 0.5f + kCardMarginX + kCardWidth * scale * 0.5f,
                               bottom + kCardHeight * scale * 0.5f);
        _runLine.GetNode().SetLocalPosition(0.0f, bottom - 50.0f);
        _shell.SetCanvasSize(size);
    }

private:
    void Refresh() {
        RocketLaunch& launches = _game.Launches();
        _card.SetActive(launches.CanLaunch());
        const LaunchPreview p = launches.Preview();
        // A first run with no investors has nothing to tell, so the line stays hidden until either
        // changes.
        const bool show = p.run > 1 || p.investors > LargeNumber{};
        _runLine.GetNode().SetActive(show);
        // Runs every frame through Update, so the text is rebuilt only when the run or the
        // investors differ from what was last written.
        if (show && (p.run != _shownRun || !(p.investors == _shownInvestors))) {
            _shownRun = p.run;
            _shownInvestors = p.investors;
            _runLine.SetText("Run " + std::to_string(p.run) + "  -  " + Utils::LNToString(p.investors, -1) +
                             " investors, income " + FactorText(p.factor));
        }
    }

    // The texts are filled once, from the preview at the moment of opening; they do not follow the
    // economy while the popup is up. The launch is checked again here because the tap can come
    // after the card's last refresh.
    void OpenPopup() {
        if (!_game.Launches().CanLaunch()) return;
        _effects.PlaySound(Audio::buttop_tap);
        const LaunchPreview p = _game.Launches().Preview();
        _investors.SetText("+" + Utils::LNToString(p.earned, -1) + " investors");
        _factor.SetText("Income " + FactorText(p.factor) + "  ->  " + FactorText(p.factorAfter));
        _kept.SetText("You keep: your investors, run " + std::to_string(p.run + 1) + " next");
        _restart.SetText("Starting again: lines, workers, elevator,\nwarehouse, managers and cash");
        _navigation.Show(_shell.Screen());
    }

    // Only starts the animation; the simulation's own launch waits for the end of Animate. Until
    // then the old run is still the current one.
    void StartLaunch() {
        if (!_game.Launches().CanLaunch() || _rocket == nullptr) {
            _game.Launch();
            return;
        }
        _launching = true;
        _time = 0.0f;
        _card.SetActive(false);
        _effects.PlaySound(Audio::rocket_stage_build);
        _shake.InduceStress(0.6f);
        if (_smoke != nullptr) _smoke->Play();
        const Vec3 at = _rocket->WorldPosition();
        _drag.MoveToPosition({at.x, at.y + kRocketMiddle, 0.0f});
    }

    void Animate(float dt) {
        _time += dt;
        if (_time < kIgnition) {
            // Stress is added on every frame of ignition to keep the shake alive; after lift-off
            // no more is added here.
            _shake.InduceStress(0.25f);
            return;
        }
        // Lift-off: an accelerating climb, the camera close behind.
        const float t = _time - kIgnition;
        Vec3 p = _rocketHome;
        // Height is worked out from the home position and the time since ignition, not added up
        // frame by frame, so the frame rate does not change the path. One second in, the rocket is
        // 3.5 units up (2.5 + 1); at the end of the flight it is about 30.5 (27.2 + 3.3).
        p.y += 2.5f * t * t + 1.0f * t;
        _rocket->SetLocalPosition(p);
        // The camera follows as far as the sky's edge; the rocket goes on.
        _followed += dt;
        // The camera gets a new target about four times a second instead of every frame.
        if (_followed >= 0.25f) {
            _followed = 0.0f;
            const Vec3 at = _rocket->WorldPosition();
            _drag.MoveToPosition({at.x, at.y + kRocketMiddle, 0.0f});
        }
        if (!_confettiPlayed && _time >= kConfettiAt && _confetti != nullptr) {
            _confettiPlayed = true;
            _confetti->Play();
        }
        // The flag is cleared and the smoke stopped before Launch, which stays the last call
        // because it makes the game reload.
        if (t >= kFlight) {
            _launching = false;
            if (_smoke != nullptr) _smoke->Stop();
            // The new run: the game reloads from the launched save.
            _game.Launch();
        }
    }

    GameSession& _game;
    Scene& _scene;
    NavigationSystem& _navigation;
    IEffectPlayer& _effects;
    DragCamera& _drag;
    CameraShake& _shake;
    Node& _card;
    Button* _open = nullptr;
    Text& _runLine;
    // Must stay declared above the labels and the confirm button: members are built in this order,
    // and those are created on this shell's panel.
    ScenePopupShell _shell;
    Text& _investors;
    Text& _factor;
    Text& _kept;
    Text& _restart;
    Button& _confirm;
    Node* _rocket = nullptr;
    // The rocket's local position when the views were built; the climb and the confetti are both
    // measured from it.
    Vec3 _rocketHome{};
    ParticleEffect* _smoke = nullptr;
    ParticleEffect* _confetti = nullptr;
    Vec2 _canvas{};
    bool _launching = false;
    bool _confettiPlayed = false;
    float _time = 0.0f;
    float _followed = 0.0f;
    // Starting values that cannot match a line worth showing: that needs a run above 1 or
    // investors above zero, while these are 0 and -1. The first showing therefore always writes
    // its text.
    int32_t _shownRun = 0;
    LargeNumber _shownInvestors{-1.0};
};

}  // namespace

// The finished rocket's launch: its card, popup and animation, and the run line.
void AddLaunchViews(MainSceneContext& context, MainSceneViewList& views) {
    views.push_back(std::make_unique<LaunchViews>(context));
}

}  // namespace rf
