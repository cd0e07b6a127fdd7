#pragma once

#include <array>
#include <memory>
#include <string>

#include "composition/GameInput.h"
#include "composition/MainSceneBuilders.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "quests/tutorial/TutorScreenController.h"
#include "screens/MainScreenNavigationSystem.h"
#include "screens/adapters/NodeScreenRoot.h"
#include "screens/adapters/ScenePopupShell.h"
#include "world/camera/CameraShake.h"
#include "world/camera/DragCamera.h"
#include "world/camera/MainCameraHelper.h"
#include "world/camera/OrthographicCameraRig.h"
#include "world/camera/TouchInput.h"

namespace rf {

class ArtPainter;
class QuitConfirmPopup;
class GameSession;
class SyncService;
class IEffectPlayer;
class IMinerSystem;
class IRenderer;
class NavigationSystem;
class PlayerData;
class Scheduler;
class TutorialProgress;

// The main scene's views, built each time the main scene loads: the scene
// (the world's camera and the canvas), the world's frame drawn over the
// simulation, the main camera (fit, scroll range, drag, shake) fed from the
// pointers, the popups on the canvas with their opener, and the world's taps.
//
// Built before the simulation's main scene, so the controller can be handed
// the opener, from the session's scheduler and the tutorial's progress (the
// camera follows its step); the simulation must be built before
// AttachViews and the first HandleInput.
class MainScene {
public:
    // The popups of the opener, one themed shell each for now.
    enum class Popup { UpgradeLift, UpgradeWarehouse, UpgradeCatwalk, UnlockCatwalk, Manager, WelcomeBack, Info };
    static constexpr int kPopupCount = 7;
    // A press that moves less than this many pixels stays a tap.
    static constexpr float kTapSlop = 12.0f;

    MainScene(Scheduler& scheduler, TutorialProgress& tutorial, NavigationSystem& navigation, IEffectPlayer& effects,
              int screenWidth, int screenHeight);
    ~MainScene();
    MainScene(const MainScene&) = delete;
    MainScene& operator=(const MainScene&) = delete;

    // Builds the views over the simulation; call once, after the
    // simulation's main scene is built. The group builders hand each view
    // the parts of `game` it uses; `game` outlives the views.
    void AttachViews(GameSession& game);
    // Sync of the progress, shown in the settings (null: none). Before
    // AttachViews.
    void SetSync(SyncService* sync) { _sync = sync; }

    void SetScreenSize(int width, int height);
    // The player's comfort choices, applied at once: the canvas's scale (the
    // HUD and the popups; the world keeps its size) and reduced motion.
    void SetUiScale(int percent);
    void SetReduceMotion(bool reduce);
    // The frame's pointers and wheel, before the simulation's frame: the
    // canvas takes what lands on it, the rest drags the camera or taps the
    // world.
    void HandleInput(const GameInput& input);
    // After the simulation's frame: the scene's frame, then the camera's late
    // phase (drag, then shake).
    void Update(float deltaSeconds);
    void Draw(IRenderer& renderer);

    // Starts closing the popup on top (as its close control would); false
    // when none is open.
    bool CloseTopPopup();
    // Esc: closes the popup on top; with none open, asks whether to quit.
    // True when the game should quit now (Esc on that question).
    bool Escape();
    // The question's "Quit" was pressed.
    bool QuitConfirmed() const { return _quitConfirmed; }
    ScenePopupShell& QuitShell() { return *_quitShell; }
    QuitConfirmPopup& QuitQuestion() { return *_quitQuestion; }

    Scene& GetScene() { return _scene; }
    const OrthographicCamera& Camera() const { return _scene.Camera(); }
    MainCameraHelper& CameraHelper() { return _cameraHelper; }
    ICameraRig& CameraRig() { return _rig; }
    DragCamera& Drag() { return _drag; }
    CameraShake& Shake() { return _shake; }
    const TouchInput& Touch() const { return _touch; }
    MainScreenNavigationSystem& Opener() { return *_opener; }
    TutorScreenController& Tutor() { return *_tutor; }
    const MainSceneViewList& Views() const { return _views; }
    NavigationSystem& Navigation() { return _navigation; }
    IEffectPlayer& Effects() { return _effects; }
    ScenePopupShell& PopupView(Popup popup) { return *_popups[static_cast<std::size_t>(popup)]; }

private:
    SyncService* _sync = nullptr;
    struct Press {
        bool down = false;
        bool overGui = false;
        bool moved = false;
        Vec2 start;
    };

    void BuildPopups(Scheduler& scheduler);
    void LayOutCanvas();
    void UpdateBackgrounds();
    // The window's sides beside a narrower column.
    void DrawBackdrop(IRenderer& renderer);
    static void DrawShade(ArtPainter& paint, float x, float w, float height, bool towardRight, Color dark, Color clear);
    // A tap that did not drag: the world object under it, if it takes taps.
    void HandleTap(Vec2 screen);

    // The lines the backdrop follows; set by AttachViews.
    const IMinerSystem* _lines = nullptr;
    const PlayerData* _playerData = nullptr;
    NavigationSystem& _navigation;
    IEffectPlayer& _effects;

    // The scene first: the views below hold its nodes.
    Scene _scene;
    ArtRegistry _art;
    std::unique_ptr<SceneRenderer> _sceneRenderer;
    const IRenderer* _sceneRendererTarget = nullptr;
    std::unique_ptr<ArtPainter> _backdrop;

    OrthographicCameraRig _rig;
    TouchInput _touch;
    MainCameraHelper _cameraHelper;
    DragCamera _drag;
    CameraShake _shake;

    std::array<std::unique_ptr<ScenePopupShell>, kPopupCount> _popups;
    std::unique_ptr<NodeScreenRoot> _overlay;
    std::unique_ptr<MainScreenNavigationSystem> _opener;
    std::unique_ptr<TutorScreenController> _tutor;
    // Above the tutorial's overlay: it must answer during the guided steps.
    std::unique_ptr<ScenePopupShell> _quitShell;
    std::unique_ptr<QuitConfirmPopup> _quitQuestion;
    bool _quitConfirmed = false;
    std::unique_ptr<MainSceneContext> _context;
    MainSceneViewList _views;

    std::array<Press, Scene::kMaxFingers> _presses{};
    int _lineCount = -1;
    std::string _body;
};

}  // namespace rf
