/*
 * Runs the playable scene: it owns the node tree, the camera parts, the popup shells and the views
 * that show the simulation. The constructor builds what needs no game, and AttachViews later binds
 * one GameSession to it, so the pointers to the lines and the player data may still be null until
 * then. Input goes to the canvas first and reaches the world only where no canvas node took the
 * finger. Update moves the views before the camera, and Draw fills a background only where the
 * world's own pictures leave gaps. Popups are closed through the shared navigation stack, which
 * Escape also uses to decide between closing, asking and quitting.
 */
#include "composition/MainScene.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "composition/ArtPainter.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/WelcomeBackData.h"
#include "control/extras/GameExtras.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "numbers/Utils.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "screens/InfoPopupData.h"
#include "screens/ManagerInfo.h"
#include "screens/NavigationSystem.h"
#include "screens/popups/quit/QuitConfirmPopup.h"
#include "settings/GameSettings.h"
#include "state/DevicePrefs.h"
#include "state/PlayerData.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"

namespace rf {

namespace {

// The bottom limit is the one for zero lines, since no game is attached yet; UpdateBackgrounds
// replaces it with the real count.
MainCameraSettings CameraSettings() {
    MainCameraSettings s;
    s.worldWidth = WorldLayout::kWorldWidth;
    s.firstBG = WorldLayout::FirstBackground();
    s.lastBG = WorldLayout::LastBackground(0);
    return s;
}

// Row i of the table below names and titles the shell stored in _popups[i], so moving a row also
// moves its popup to another index.
struct PopupLook {
    const char* name;
    Msg title;
};

// The shells; each popup's own view fills its panel.
constexpr std::array<PopupLook, MainScene::kPopupCount> kPopupLooks{{
    {"UpgradeElevatorPopup", Msg("Elevator upgrade")},
    {"UpgradeShopPopup", Msg("Warehouse upgrade")},
    {"UpgradeCatwalkPopup", Msg("Conveyer upgrade")},
    {"UnlockCatwalkPopup", Msg("New Conveyer")},
    {"ManagerPopup", Msg("Manager")},
    {"WelcomeBackPopup", Msg("Welcome back!")},
    {"InfoPopup", Msg("Info")},
}};

// Under the world's backgrounds, seen only past the ends of the column.
constexpr Color kBackdrop{93, 64, 55, 255};

}  // namespace

// Camera() is called on _scene while the members are being initialised, so _scene has to be
// declared before _rig in the class: declaration order decides construction, not the order of this
// list.
MainScene::MainScene(Scheduler& scheduler, TutorialProgress& tutorial, NavigationSystem& navigation,
                     IEffectPlayer& effects, int screenWidth, int screenHeight)
    : _navigation(navigation),
      _effects(effects),
      _rig(_scene.Camera()),
      _cameraHelper(_rig, CameraSettings()),
      _drag(_rig, _touch, _cameraHelper),
      _shake(_rig) {
    _cameraHelper.Construct(&_navigation);
    _cameraHelper.FollowTutorial(tutorial.Step());
    _scene.SetMaxStageAspect(Stage::kMaxAspect);
    ScenePopupShell::RegisterArt(_art);
    TutorScreenController::RegisterArt(_art);
    // Must come before SetScreenSize below, whose layout uses every popup shell and the overlay
    // without a null check.
    BuildPopups(scheduler);
    // Above the popups: a highlight may point into one.
    _tutor = std::make_unique<TutorScreenController>(_scene, _scene.Canvas());
    // Kept outside _popups, so LayOutCanvas and the destructor handle it separately, and Escape
    // can recognise its screen at the top of the stack.
    _quitShell = std::make_unique<ScenePopupShell>(_scene.Canvas(), "QuitPopup", scheduler);
    // Confirming only raises a flag, so nothing is torn down from inside the popup's own callback.
    _quitQuestion = std::make_unique<QuitConfirmPopup>(*_quitShell, _effects, [this] { _quitConfirmed = true; });
    // This device's comfort choices, before the first layout.
    Motion::SetReduced(DevicePrefs::ReduceMotion());
    _scene.SetCanvasScale(static_cast<float>(DevicePrefs::UiScalePercent()) / 100.0f);
    // This also does the first canvas layout, with the scale set just above; the camera helper
    // starts only once the screen size is known.
    SetScreenSize(screenWidth, screenHeight);
    _cameraHelper.Start();
}

// The value is in percent, so 125 becomes a scale of 1.25. The canvas size is then read again and
// passed to the popups and views, which would otherwise keep the old one.
void MainScene::SetUiScale(int percent) {
    _scene.SetCanvasScale(static_cast<float>(percent) / 100.0f);
    LayOutCanvas();
}

// Motion's switch is static, so it applies beyond this scene. No layout is needed, and the choice
// is not stored in DevicePrefs here.
void MainScene::SetReduceMotion(bool reduce) {
    Motion::SetReduced(reduce);
}

MainScene::~MainScene() {
    // The views, the opener and the screens go before the nodes they drive.
    _views.clear();
    // Released after the views, which may hold on to it, and before the tutor and the opener,
    // which it refers to.
    _context.reset();
    // The question was built on the shell, so it goes first.
    _quitQuestion.reset();
    _quitShell.reset();
    _tutor.reset();
    // The opener was given pointers to the popup screens and the overlay, so it goes before both.
    _opener.reset();
    _overlay.reset();
    for (auto& popup : _popups) popup.reset();
}

// Creates the shells in table order, then the overlay, then the opener that is given them all. The
// opener gets plain pointers while _popups and _overlay keep ownership, so a shell must not be
// replaced afterwards without building the opener again.
void MainScene::BuildPopups(Scheduler& scheduler) {
    Node& canvas = _scene.Canvas();
    for (int i = 0; i < kPopupCount; ++i) {
        const PopupLook& look = kPopupLooks[static_cast<std::size_t>(i)];
        auto shell = std::make_unique<ScenePopupShell>(canvas, look.name, scheduler);
        shell->SetTitle(look.title);
        _popups[static_cast<std::size_t>(i)] = std::move(shell);
    }

    // A full-screen dim the navigation can lay over everything.
    Node& overlay = canvas.CreateChild("Overlay");
    // The dim starts invisible and lets touches through. The node itself is a raycast target, so
    // without the group's setting it could take touches meant for what lies under it.
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    overlay.AddComponent<Sprite>(std::string(ScenePopupShell::kBackdropArt)).SetColor({24, 28, 48, 150});
    overlay.SetRaycastTarget(true);
    _overlay = std::make_unique<NodeScreenRoot>(overlay);

    MainScreenNavigationSystem::Popups popups;
    popups.upgradeLiftPopup = &PopupView(Popup::UpgradeLift).Screen();
    popups.upgradeWarehousePopup = &PopupView(Popup::UpgradeWarehouse).Screen();
    popups.upgradeCatwalkPopup = &PopupView(Popup::UpgradeCatwalk).Screen();
    popups.unlockCatwalkPopup = &PopupView(Popup::UnlockCatwalk).Screen();
    popups.managerPopup = &PopupView(Popup::Manager).Screen();
    popups.welcomeBackPopup = &PopupView(Popup::WelcomeBack).Screen();
    popups.infoPopup = &PopupView(Popup::Info).Screen();
    popups.overlayController = _overlay.get();
    _opener = std::make_unique<MainScreenNavigationSystem>(_navigation, _effects, popups);
}

// Takes effect once: when views exist, a later call returns at once, even for another session. The
// views and the lambdas below refer to the session directly, so it must live as long as they do.
void MainScene::AttachViews(GameSession& game) {
    if (!_views.empty()) return;
    _lines = &game.Lines();
    _playerData = &game.Data();
    // Kept: builders may hold on to the context.
    _context = std::make_unique<MainSceneContext>(MainSceneContext{game.GetScheduler(),
                                                                   _scene,
                                                                   _art,
                                                                   _navigation,
                                                                   *_opener,
                                                                   _effects,
                                                                   _cameraHelper,
                                                                   _drag,
                                                                   _shake,
                                                                   *this,
                                                                   *_tutor,
                                                                   {}});
    // The builders share this one context and fill the same _views list, whose order is also the
    // order in which Update and LayOutCanvas visit the views.
    MainSceneContext& context = *_context;
    const CashRate& rate = game.Extras().Rate();
    AddLineViews(context,
                 LinesSim{game.Data(), game.Shop(), game.Lines(), game.CatwalkViews(),
                          game.Controller().GetSpecialRolls(), [&game](int id) { return game.TapLine(id); }, rate},
                 _views);
    AddTransportViews(
        context, TransportSim{game.Data(), game.Delivery(), game.Lines(), game.Shop(), rate, game.Limits()}, _views);
    AddYardViews(context, YardSim{game.Data(), game.Rocket()}, _views);
    AddUpgradePopups(context, UpgradesSim{game.Data(), game.Shop(), game.Lines(), game.Delivery(), rate, game.Limits()},
                     _views);
    AddManagerAndSettings(context,
                          ManagerAndSettingsSim{game.Data(), game.Tutorial(), game.Extras(), game.Launches(),
                                                game.Achievements(), game.SavePath().parent_path(), _sync},
                          _views);
    AddHudAndPopups(context, HudSim{game.Data(), game.Controller(), game.Extras(), game.Ads(), game.RewardedAds()},
                    _views);
    AddQuestViews(context, QuestsSim{game.Lines(), game.Quests()}, _views);
    AddLaunchViews(context, LaunchSim{game.Launches(), [&game] { return game.Launch(); }}, _views);
    AddBoardroomViews(context, BoardroomSim{game.Board(), game.Launches()}, _views);
    AddTutorial(context, TutorialSim{game.Tutorial(), game.Data(), game.Lines(), game.Delivery()}, _views);
    // The constructor's layout ran while _views was empty, so the new views get their canvas size
    // here.
    LayOutCanvas();
}

void MainScene::SetScreenSize(int width, int height) {
    _scene.SetScreenSize(width, height);
    LayOutCanvas();
}

void MainScene::LayOutCanvas() {
    const Vec2 canvas{_scene.CanvasWidth(), _scene.CanvasHeight()};
    for (auto& popup : _popups) popup->SetCanvasSize(canvas);
    if (_quitShell) _quitShell->SetCanvasSize(canvas);
    _overlay->GetNode().SetSize(canvas);
    if (_tutor) _tutor->SetCanvasSize(canvas);
    for (auto& views : _views) views->SetCanvasSize(canvas);
}

// Runs every frame but acts only when the number of lines changes. A negative _lineCount means not
// counted yet, so a game with zero lines still gets its first pass. Going from uncounted to 3 sets
// the limits and places the camera; going from 3 to 4 only moves the limits, leaving the player's
// view where it is.
void MainScene::UpdateBackgrounds() {
    if (_lines == nullptr) return;
    const int lines = static_cast<int>(_lines->GetCatwalks().size());
    if (lines == _lineCount) return;
    const bool first = _lineCount < 0;
    _lineCount = lines;
    _cameraHelper.SetBackgrounds(WorldLayout::FirstBackground(), WorldLayout::LastBackground(lines));
    // The game opens on the rocket yard.
    if (first) {
        // Comes after SetBackgrounds, so that the top limit is taken from the new range. Only the
        // height changes.
        Vec3f at = _rig.WorldPosition();
        at.y = _cameraHelper.GetTopLimit();
        _rig.SetWorldPosition(at);
    }
}

// Each pointer event goes to both the scene and the world's touch tracker, while _presses
// separately decides what counts as a tap. A finger number outside 0 to kMaxFingers - 1 has no
// press record, so it is still forwarded but can never tap.
void MainScene::HandleInput(const GameInput& input) {
    for (const PointerInput& p : input.pointers) {
        const Vec2 at{p.x, p.y};
        const bool tracked = p.finger >= 0 && p.finger < Scene::kMaxFingers;
        Press* press = tracked ? &_presses[static_cast<std::size_t>(p.finger)] : nullptr;
        switch (p.phase) {
            case PointerInput::Phase::Down: {
                // The scene has to see the press before it is asked whether the finger is over the
                // canvas. That answer is kept for the whole press, wherever the finger goes later.
                _scene.PointerDown(p.finger, at);
                // A finger that lands on the canvas (a popup, a control)
                // never drags or taps the world.
                const bool overGui = _scene.IsFingerOverCanvas(p.finger);
                _touch.PointerDown(p.finger, at, overGui);
                if (press != nullptr) *press = Press{true, overGui, false, at};
                break;
            }
            case PointerInput::Phase::Move:
                _scene.PointerMove(p.finger, at);
                _touch.PointerMove(p.finger, at);
                // Once set, this stays set until release: a finger that strays beyond kTapSlop and
                // comes back to its start is still not a tap.
                if (press != nullptr && press->down &&
                    std::hypot(at.x - press->start.x, at.y - press->start.y) > kTapSlop)
                    press->moved = true;
                break;
            case PointerInput::Phase::Up:
                _scene.PointerUp(p.finger, at);
                _touch.PointerUp(p.finger, at);
                if (press != nullptr && press->down) {
                    // The distance is measured again at release, because the finger may have
                    // jumped there with no Move event in between.
                    const bool tap = !press->overGui && !press->moved &&
                                     std::hypot(at.x - press->start.x, at.y - press->start.y) <= kTapSlop;
                    *press = Press{};
                    if (tap) HandleTap(at);
                }
                break;
        }
    }
    // The wheel scrolls the world, not what a popup covers.
    if (input.wheelY != 0.0f && _navigation.Top() == nullptr) _drag.Scroll(input.wheelY);
}

// Only the node found by the hit test counts, so a canvas node under the finger stops the tap from
// reaching the world. The target is looked up through the parents, which lets a picture inside a
// tappable object stand for the whole object.
void MainScene::HandleTap(Vec2 screen) {
    Node* hit = _scene.HitTest(screen);
    if (hit == nullptr || _scene.SpaceOf(*hit) != Space::World) return;
    if (auto* target = hit->GetComponentInParent<WorldTapTarget>(); target != nullptr) target->Tap();
}

// The order matters: the limits are refreshed before the camera helper and the drag run, the shake
// comes after both have placed the camera, and the touch frame ends last because the drag works
// from _touch.
void MainScene::Update(float deltaSeconds) {
    UpdateBackgrounds();
    for (auto& views : _views) views->Update(deltaSeconds);
    _scene.Update(deltaSeconds);
    _cameraHelper.Update(deltaSeconds);
    _drag.LateUpdate(deltaSeconds);
    _shake.Update(deltaSeconds);
    _touch.EndFrame();
}

// Draw calls this only when the stage is narrower than the window. The painter is kept between
// frames and bound again to the renderer in each.
void MainScene::DrawBackdrop(IRenderer& renderer) {
    if (!_backdrop) _backdrop = std::make_unique<ArtPainter>(renderer);
    _backdrop->Bind(renderer);
    ArtPainter& paint = *_backdrop;
    const RectI stage = _scene.Stage();
    const auto height = static_cast<float>(renderer.OutputHeight());
    const auto left = static_cast<float>(stage.x);
    const auto right = static_cast<float>(stage.x + stage.w);
    const auto width = static_cast<float>(renderer.OutputWidth());
    // An evening sky over far hills on both sides, darkening toward the
    // column so the eye stays on the game.
    constexpr Color kSkyTop{44, 62, 96, 255}, kSkyLow{121, 134, 170, 255};
    constexpr Color kHills{62, 74, 102, 255}, kShade{16, 20, 32, 110}, kClear{16, 20, 32, 0};
    const float unit = static_cast<float>(stage.w) / Scene::kReferenceWidth;
    const float horizon = height * 0.78f;
    const float shade = 90.0f * unit;
    // Side 0 is the strip left of the stage, side 1 the one to its right. In a 1600 pixel window
    // with a 600 pixel stage at x = 500, they span 0 to 500 and 1100 to 1600. A strip under one
    // pixel is skipped.
    for (int side = 0; side < 2; ++side) {
        const float x0 = side == 0 ? 0.0f : right;
        const float x1 = side == 0 ? left : width;
        if (x1 - x0 < 1.0f) continue;
        // Keeps the humps and the shade inside this strip, off the game's column.
        renderer.SetClip({static_cast<int>(x0), 0, static_cast<int>(std::ceil(x1 - x0)), renderer.OutputHeight()});
        paint.Rect(x0, 0.0f, x1 - x0, horizon, kSkyTop, kSkyLow);
        paint.Rect(x0, horizon, x1 - x0, height - horizon, kHills, kBackdrop);
        // Two soft humps standing on the horizon.
        const float span = x1 - x0;
        paint.Ellipse(x0 + span * 0.3f, horizon, span * 0.45f, 160.0f * unit, kHills, kHills);
        paint.Ellipse(x0 + span * 0.8f, horizon, span * 0.35f, 110.0f * unit, kHills, kHills);
        // The shade touches the stage on both sides: it ends at the left strip's right edge and
        // starts at the right strip's left edge.
        const float edge = side == 0 ? x1 - shade : x0;
        DrawShade(paint, edge, shade, height, side == 0, kShade, kClear);
    }
    // Lifts the clip, which would otherwise cut off the scene drawn next.
    renderer.SetClip({});
}

void MainScene::DrawShade(ArtPainter& paint, float x, float w, float height, bool towardRight, Color dark,
                          Color clear) {
    // A horizontal fade: Shapes' gradients run top to bottom, so the strip
    // is drawn in slices.
    constexpr int kSlices = 6;
    const float slice = w / kSlices;
    for (int i = 0; i < kSlices; ++i) {
        // Alpha is taken at the middle of each slice, so the ends are not reached exactly. Fading
        // toward the right from 0 to 110, the first slice gets 110 × 1/12, cut to 9, and the last
        // 110 × 11/12, cut to 100. Only alpha is blended; the colour stays that of `dark`.
        const float t = (static_cast<float>(i) + 0.5f) / kSlices;
        const float k = towardRight ? t : 1.0f - t;
        Color c = dark;
        c.a = static_cast<uint8_t>(static_cast<float>(dark.a) * k + static_cast<float>(clear.a) * (1.0f - k));
        paint.Rect(x + slice * static_cast<float>(i), 0.0f, slice, height, c);
    }
}

void MainScene::Draw(IRenderer& renderer) {
    // Beside a column narrower than the window.
    if (_scene.StageIsNarrower()) DrawBackdrop(renderer);
    // The world's column of opaque backgrounds (the sky down to the ground
    // under the last line) usually fills the screen; clearing under it would
    // only be drawn over.
    const OrthographicCamera& camera = _scene.Camera();
    // Before the first count this uses zero lines just to have a valid bottom; `covered` is false
    // then anyway.
    const float bottom = WorldLayout::Underground(std::max(_lineCount, 0)).bottom;
    const Vec2 topLeft = camera.WorldToScreen({WorldLayout::kLeft, WorldLayout::kSkyTop});
    const Vec2 bottomRight = camera.WorldToScreen({WorldLayout::kLeft + WorldLayout::kWorldWidth, bottom});
    // Pixels are drawn where their centres fall: the column's width fits the
    // screen's exactly, so its sides may stand a little inside the edges.
    constexpr float kSlack = 0.25f;
    const RectI stage = _scene.Stage();
    const auto x0 = static_cast<float>(stage.x), y0 = static_cast<float>(stage.y);
    const auto x1 = static_cast<float>(stage.x + stage.w), y1 = static_cast<float>(stage.y + stage.h);
    // Comparing two opposite corners is enough only for an upright rectangle, so any camera
    // rotation counts as uncovered. With the stage starting at x = 500, a column starting at 500.2
    // passes, since the first pixel's centre at 500.5 is inside it; one starting at 500.3 does
    // not.
    const bool covered =
        _lineCount >= 0 && camera.Rotation() == 0.0f && std::min(topLeft.x, bottomRight.x) <= x0 + kSlack &&
        std::max(topLeft.x, bottomRight.x) >= x1 - kSlack && std::min(topLeft.y, bottomRight.y) <= y0 + kSlack &&
        std::max(topLeft.y, bottomRight.y) >= y1 - kSlack;
    if (!covered) {
        if (_scene.StageIsNarrower()) {
            // Clearing here would wipe the side strips just drawn, so only the stage is filled.
            // DrawBackdrop ran under the same condition, so _backdrop exists and is bound.
            _backdrop->Rect(x0, y0, x1 - x0, y1 - y0, kBackdrop);
        } else {
            renderer.Clear(kBackdrop);
        }
    }
    // The scene renderer is tied to the renderer it was built with, so a different one needs a new
    // instance; otherwise it is reused across frames.
    if (!_sceneRenderer || _sceneRendererTarget != &renderer) {
        _sceneRenderer = std::make_unique<SceneRenderer>(renderer, &_art);
        _sceneRendererTarget = &renderer;
    }
    _sceneRenderer->Draw(_scene);
}

// Returns true only when the game should quit, which is when the quit question is already on top.
// With one popup open, the first press closes it, the second asks and the third quits. The quit
// shell is checked first because CloseTopPopup would simply close it.
bool MainScene::Escape() {
    ScreenPresenter* top = _navigation.Top();
    if (top == &_quitShell->Screen()) return true;
    if (CloseTopPopup()) return false;
    // Without an attached game the question is worded as if progress is saved.
    _quitQuestion->SetSavesGame(_playerData == nullptr || _playerData->SavesGame());
    _navigation.Show(_quitShell->Screen(), {}, true);
    return false;
}

// Returns whether a screen was on top, not whether this call closed it. A popup still playing its
// hide animation counts, so pressing Escape during it does not bring up the quit question.
bool MainScene::CloseTopPopup() {
    ScreenPresenter* top = _navigation.Top();
    if (top == nullptr) return false;
    // Already on its way out: a second close would only sound again.
    if (top->OnHideTransitionAnimation && top->OnHideTransitionAnimation->IsPlaying()) return true;
    _navigation.Close(*top);
    return true;
}

}  // namespace rf
