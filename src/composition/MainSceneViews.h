#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/IRenderer.h"
#include "screens/MainSceneViews.h"

namespace rf {

class ArtRegistry;
class CameraShake;
class DragCamera;
class GameSession;
class IEffectPlayer;
class MainCameraHelper;
class MainScene;
class MainScreenNavigationSystem;
class NavigationSystem;
class Scene;
class TutorScreenController;

// What the main scene's views are built from. The main scene keeps it, and
// everything in it, for as long as the views live.
struct MainSceneContext {
    // For the builders alone: each hands its views the parts of the session
    // they use (the layer check keeps the session out of the views).
    GameSession& game;
    Scene& scene;
    ArtRegistry& art;
    NavigationSystem& navigation;
    MainScreenNavigationSystem& opener;
    IEffectPlayer& effects;
    MainCameraHelper& cameraHelper;
    DragCamera& drag;
    CameraShake& shake;
    MainScene& main;
    // The one tutorial overlay of the scene.
    TutorScreenController& tutor;
    // Set by the builder of the settings screen; the HUD's control calls it.
    std::function<void()> openSettings;
};

using MainSceneViewList = std::vector<std::unique_ptr<MainSceneViews>>;

// Each group's builder lives in its own file under composition/views/; they
// run in this order.
void AddLineViews(MainSceneContext& context, MainSceneViewList& views);
void AddTransportViews(MainSceneContext& context, MainSceneViewList& views);
void AddYardViews(MainSceneContext& context, MainSceneViewList& views);
void AddUpgradePopups(MainSceneContext& context, MainSceneViewList& views);
void AddManagerAndSettings(MainSceneContext& context, MainSceneViewList& views);
void AddHudAndPopups(MainSceneContext& context, MainSceneViewList& views);
void AddQuestViews(MainSceneContext& context, MainSceneViewList& views);
void AddLaunchViews(MainSceneContext& context, MainSceneViewList& views);
void AddTutorial(MainSceneContext& context, MainSceneViewList& views);

}  // namespace rf
