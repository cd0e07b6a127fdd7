#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/IRenderer.h"
#include "screens/MainSceneViews.h"

namespace rf {

class AchievementTracker;

class ArtRegistry;
class Boardroom;
class CameraShake;
struct CarrierLimits;
class CashRate;
class DeliverySystem;
class DragCamera;
class GameController;
class RewardedAdsHelper;
class TestModeAdsService;
class GameExtras;
class SyncService;
class HeadlessCatwalkPool;
class IEffectPlayer;
class MainCameraHelper;
class MainScene;
class MainScreenNavigationSystem;
class MinerSystem;
class NavigationSystem;
class PlayerData;
class Purchases;
class QuestTracker;
class RocketBuild;
class RocketLaunch;
class Scene;
class Scheduler;
class SpecialRolls;
class TutorialProgress;
class TutorScreenController;

// What the main scene's views are built from. The main scene keeps it, and
// everything in it, for as long as the views live.
struct MainSceneContext {
    // The main scene's frame: timers and next-frame work.
    Scheduler& scheduler;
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

// What each builder takes from the simulation: the main scene hands each
// the parts its views use (never the whole session), all of which live as
// long as the main scene.
struct LinesSim {
    PlayerData& data;
    Purchases& shop;
    MinerSystem& lines;
    const HeadlessCatwalkPool& shownLines;
    SpecialRolls& specialRolls;
    // The tap on a line's worker (the line system's rule).
    std::function<bool(int id)> tapLine;
    const CashRate& cashRate;
};

struct TransportSim {
    PlayerData& data;
    DeliverySystem& delivery;
    const MinerSystem& lines;
    Purchases& shop;
    const CashRate& cashRate;
    const CarrierLimits& limits;
};

struct YardSim {
    PlayerData& data;
    RocketBuild& rocket;
};

struct UpgradesSim {
    PlayerData& data;
    Purchases& shop;
    MinerSystem& lines;
    DeliverySystem& delivery;
    const CashRate& cashRate;
    const CarrierLimits& limits;
};

struct ManagerAndSettingsSim {
    PlayerData& data;
    TutorialProgress& tutorial;
    // The statistics, the export and the import.
    GameExtras& extras;
    RocketLaunch& launches;
    // The achievements: their screen, and a toast as each is earned.
    const AchievementTracker& achievements;
    // Where an export goes when the system names no documents folder.
    std::filesystem::path saveFolder;
    // Sync with the player's WebDAV folder (null: this build has none).
    SyncService* sync = nullptr;
};

struct HudSim {
    PlayerData& data;
    GameController& controller;
    GameExtras& extras;
    TestModeAdsService& ads;
    RewardedAdsHelper& rewardedAds;
};

struct QuestsSim {
    const MinerSystem& lines;
    QuestTracker& quests;
};

struct LaunchSim {
    RocketLaunch& launches;
    // Launches the finished rocket and starts the new run.
    std::function<bool()> launch;
};

struct BoardroomSim {
    Boardroom& board;
    const RocketLaunch& launches;
};

struct TutorialSim {
    TutorialProgress& tutorial;
    PlayerData& data;
    MinerSystem& lines;
    DeliverySystem& delivery;
};

// Each group's builder lives in its own file under composition/views/; they
// run in this order.
void AddLineViews(MainSceneContext& context, const LinesSim& sim, MainSceneViewList& views);
void AddTransportViews(MainSceneContext& context, const TransportSim& sim, MainSceneViewList& views);
void AddYardViews(MainSceneContext& context, const YardSim& sim, MainSceneViewList& views);
void AddUpgradePopups(MainSceneContext& context, const UpgradesSim& sim, MainSceneViewList& views);
void AddManagerAndSettings(MainSceneContext& context, const ManagerAndSettingsSim& sim, MainSceneViewList& views);
void AddHudAndPopups(MainSceneContext& context, const HudSim& sim, MainSceneViewList& views);
void AddQuestViews(MainSceneContext& context, const QuestsSim& sim, MainSceneViewList& views);
void AddLaunchViews(MainSceneContext& context, const LaunchSim& sim, MainSceneViewList& views);
void AddBoardroomViews(MainSceneContext& context, const BoardroomSim& sim, MainSceneViewList& views);
void AddTutorial(MainSceneContext& context, const TutorialSim& sim, MainSceneViewList& views);

}  // namespace rf
