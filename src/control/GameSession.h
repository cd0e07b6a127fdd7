#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "control/CarrierLimits.h"
#include "engine/Clock.h"
#include "engine/DataFolderLock.h"
#include "engine/FrameTime.h"
#include "engine/MainThreadQueue.h"
#include "engine/PreferenceStore.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "settings/GameSettings.h"

namespace rf {

class DeliverySystem;
class AchievementTracker;
class GameController;
class GameExtras;
class GameState;
class HeadlessCatwalkPool;
class HeadlessCatwalkPresenter;
class HeadlessDeliveryManPool;
class HeadlessDeliveryPresenter;
class HeadlessNotificationsManager;
class HeadlessPorterPresenter;
class HeadlessSceneManager;
class IMainScreenNavigation;
class ISceneManager;
class INotificationsManager;
class MinerGeneratorFactory;
class LocalStorageHelper;
class MinerSystem;
class PlayerData;
class PorterFactory;
class Purchases;
class QuestTracker;
class RewardedAdsHelper;
class TestModeAdsService;
class RocketBuild;
class TutorialProgress;
class RecordingNavigation;
class RocketLaunch;
class Boardroom;
class SaveManager;

struct GameSessionOptions {
    // Holds the player's progress (ProgressSet: "saves", its side files and
    // "prefs.json"). Required.
    std::filesystem::path dataDir;
    // The session takes the folder for itself (DataFolderLock) under this
    // name, unless the owner holds the lock already (lockFolder false).
    std::string lockHolder = "rocket-factory";
    bool lockFolder = true;
    // Empty: the balancing asset shipped with the game.
    std::filesystem::path settingsFile;
    // Empty: the pass phrase of the game's configuration (assets/config.json).
    std::string passPhrase;
    // The fake clock starts here (0: the system's time now). When the save
    // in the folder is newer than that (an earlier run played ahead of the
    // system's clock), it starts at the save's time instead, so the run
    // continues that timeline.
    int64_t startUnixTime = 0;
    // Real time instead of the fake clock that follows game time.
    bool systemClock = false;
    // Stores the preferences the tutorial's end leaves ("tutor_phase_key" 2,
    // "key_tutor_finished" 1): every line can be seen and saves are allowed.
    bool tutorialFinished = true;
    // Seeds the game's random source.
    uint32_t seed = 0;
    // false: the constructor returns while the save is still loading on its
    // worker; the owner plays its loading screen with PumpLoading and calls
    // EnterMainScene once the data is ready.
    bool waitForSave = true;
    // The scene manager the controller asks for a reload; null: the loads
    // are only recorded (Scenes()). Must outlive the game.
    ISceneManager* sceneManager = nullptr;
    // The local notifications the controller schedules on going away; null:
    // a recorder (Notifications()). Must outlive the game.
    INotificationsManager* notificationsManager = nullptr;
};

// The one game session the tool, the tests and the window run: settings,
// player data and save pipeline, the line system, the delivery system, the
// game controller, the progression and headless views, built by hand in the
// composition root's order and run frame by frame on game time. A window
// draws on top of it; its views get the narrow parts they need. The constructor also plays the loading scene: it
// returns once the save is loaded and the main scene is built.
//
// Installs its clock and preference store process-wide while it lives (and
// puts the previous ones back), so only one may run at a time.
class GameSession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Throws SettingsError for a broken settings asset, FolderInUse when
    // another process holds the folder, ProgressSet::Unavailable when a file
    // of the progress cannot be opened (nothing is then written), its
    // ProgressSet::Disagreeing when the save and the launch record cannot be
    // one game's (nothing written either), and std::runtime_error when the save cannot be loaded in time or the
    // folder is unusable.
    explicit GameSession(GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One loading-scene frame: file completions are picked up, no game time
    // passes. Frame does this itself until the main scene is built.
    void PumpLoading();
    // Builds the main scene. Throws std::logic_error unless the data is ready
    // and the scene is not built yet.
    void EnterMainScene();
    bool IsMainSceneBuilt() const { return _controller != nullptr; }

    // One frame of `deltaSeconds` real time (scaled by the time scale into
    // game time): the fake clock, the main-thread queue, the scheduler
    // (next-frame work, timers, file completions), the controller (lines,
    // then transport), then the progression (quests, then the tutorial).
    // `bKeyDown`: the B key went down this frame (the controller's debug
    // reset).
    void Frame(float deltaSeconds = kFrameSeconds, bool bKeyDown = false);
    // Frames of kFrameSeconds until `seconds` of game time have passed.
    void RunFor(double seconds);

    // A tap on line `id`'s worker, the line system's TapLine (the drawn line
    // view is handed this one): starts a cycle on an owned line whose
    // previous manual cycle has ended. Returns whether it started one.
    bool TapLine(int id);
    // A tap on the lift, the delivery system's TapLift (the drawn lift's
    // too); false when there is no lift.
    bool TapLift();
    // The delivery system's tap on every delivery man; returns how many
    // were tapped.
    int TapDeliveryMen();

    // The popup opener the controller gets when the main scene is built
    // (a window's popups); null keeps the recording one (Navigation()). Set
    // it before EnterMainScene; it must outlive the main scene.
    void SetMainScreenNavigation(IMainScreenNavigation* navigation) { _mainScreenNavigation = navigation; }

    // Launches the finished rocket: the new run is saved with its investors
    // and the game reloads. A game of its own scene manager builds the new
    // run at once; under another one (the window's) the reload is that
    // manager's. False when the rocket is not finished.
    bool Launch();

    // The app going to the background and coming back.
    void SetPaused(bool paused);
    // The app goes to the background, `seconds` pass on the clock and it
    // comes back: the controller settles the time away as on any return.
    // No game time passes. Needs the fake clock.
    void SpendTimeAway(int64_t seconds);

    // Saves now, as the game does, and waits until the file is written.
    // Returns false when the write failed or saving is not allowed yet.
    bool SaveAndWait();
    // Waits until every pending file operation has completed.
    void FlushFiles();

    double GameTime() const { return _gameTime; }
    uint64_t FrameCount() const { return _frames; }
    const std::filesystem::path& SavePath() const { return _savePath; }
    // The clock the game reads (null with the system clock). It moves with
    // game time; moving it by hand (time spent away) is kept.
    FakeClock* Clock() { return _fakeClock.get(); }

    PlayerData& Data() { return *_playerData; }
    GameState& State();
    GameSettings& Settings();
    MinerSystem& Lines() { return *_minerSystem; }
    DeliverySystem& Delivery() { return *_deliverySystem; }
    GameController& Controller() { return *_controller; }
    Purchases& Shop() { return *_purchases; }
    Boardroom& Board() { return *_boardroom; }
    GameExtras& Extras() { return *_extras; }
    // The save's file operations, in request order.
    LocalStorageHelper& Storage();
    const std::string& PassPhrase() const { return _passPhrase; }
    // Told after every save of the game (once the main scene is built).
    void SetSavedListener(std::function<void()> listener) { _onSaved = std::move(listener); }
    QuestTracker& Quests() { return *_quests; }
    RocketBuild& Rocket() { return *_rocket; }
    TutorialProgress& Tutorial() { return *_tutorial; }
    RocketLaunch& Launches() { return *_launch; }
    // The achievements and their record; live as long as the session.
    AchievementTracker& Achievements() { return *_achievements; }
    Scheduler& GetScheduler() { return _scheduler; }
    FrameTime& Time() { return _frameTime; }
    MainThreadQueue& Queue() { return _mainThreadQueue; }
    SaveManager& Saves() { return *_saveManager; }
    PreferenceStore& Prefs() { return *_prefs; }
    // The rewarded videos (the local test-video service) and the helper the
    // booster and the welcome back's double watch them through; a video
    // plays on game time. Live as long as the session.
    TestModeAdsService& Ads() { return *_ads; }
    RewardedAdsHelper& RewardedAds() { return *_rewardedAds; }
    // Whether the lift or the warehouse holds income back, as of the last
    // frame (all zero outside the main scene). Lives as long as the session.
    const CarrierLimits& Limits() const { return _carrierLimits; }

    HeadlessCatwalkPool& CatwalkViews() { return *_catwalkPool; }
    HeadlessDeliveryManPool& DeliveryManViews() { return *_deliveryManPool; }
    HeadlessPorterPresenter& LiftView() { return *_porterPresenter; }
    HeadlessDeliveryPresenter& WarehouseView() { return *_deliveryPresenter; }
    RecordingNavigation& Navigation() { return *_navigation; }
    HeadlessNotificationsManager& Notifications() { return *_notifications; }
    HeadlessSceneManager& Scenes() { return *_sceneManager; }

    // Blocks until the save has loaded (at once when it has): a scripted run
    // leaves its loading screen on the same frame however busy the machine.
    void WaitForSaveLoad() { LoadSave(); }

private:
    // The loading scene: waits for the player data.
    void LoadSave();
    // Throws ProgressSet::Disagreeing for a loaded save and launch record
    // that cannot be one game's.
    void RequireAgreeingSet() const;
    void BuildMainScene();
    // Takes the main scene down for a reload (the project-wide pieces stay).
    void TearDownMainScene();
    // Takes the scene down and puts the process-wide pieces back.
    void TearDown();
    void AdvanceClock(double gameSeconds);

    GameSessionOptions _options;
    // Released last, once every file is written.
    DataFolderLock _folderLock;
    std::filesystem::path _savePath;
    std::string _passPhrase;

    // Process-wide pieces put back on destruction.
    const IClock* _previousClock = nullptr;
    PreferenceStore* _previousPrefs = nullptr;

    std::unique_ptr<FakeClock> _fakeClock;
    int64_t _clockStart = 0;
    double _gameTime = 0.0;
    uint64_t _frames = 0;

    Scheduler _scheduler;
    MainThreadQueue _mainThreadQueue;
    FrameTime _frameTime;
    std::mt19937 _random;
    std::unique_ptr<PreferenceStore> _prefs;

    // Project-wide.
    std::vector<GameSettings> _settings;
    std::unique_ptr<SaveManager> _saveManager;
    std::unique_ptr<PlayerData> _playerData;
    std::unique_ptr<RecordingNavigation> _navigation;
    IMainScreenNavigation* _mainScreenNavigation = nullptr;
    std::unique_ptr<HeadlessSceneManager> _sceneManager;
    std::unique_ptr<HeadlessNotificationsManager> _notifications;
    // The service first: the helper listens to it.
    std::unique_ptr<TestModeAdsService> _ads;
    std::unique_ptr<RewardedAdsHelper> _rewardedAds;
    // The progression: quests, the rocket and the tutorial's progress.
    std::unique_ptr<QuestTracker> _quests;
    std::unique_ptr<RocketBuild> _rocket;
    std::unique_ptr<TutorialProgress> _tutorial;
    std::unique_ptr<RocketLaunch> _launch;
    std::unique_ptr<AchievementTracker> _achievements;
    Subscription _questCount;

    // Main scene.
    std::unique_ptr<MinerGeneratorFactory> _minerFactory;
    std::unique_ptr<HeadlessDeliveryManPool> _deliveryManPool;
    std::unique_ptr<HeadlessCatwalkPool> _catwalkPool;
    std::unique_ptr<HeadlessPorterPresenter> _porterPresenter;
    std::unique_ptr<HeadlessDeliveryPresenter> _deliveryPresenter;
    std::unique_ptr<MinerSystem> _minerSystem;
    std::unique_ptr<GameController> _controller;
    std::unique_ptr<PorterFactory> _porterFactory;
    std::unique_ptr<DeliverySystem> _deliverySystem;
    std::unique_ptr<AppLifecycle> _lifecycle;
    std::unique_ptr<Purchases> _purchases;
    std::unique_ptr<Boardroom> _boardroom;
    std::unique_ptr<GameExtras> _extras;
    CarrierLimits _carrierLimits;
    bool _firstLineRunning = false;
    double _firstLineTime = 0.0;
    std::function<void()> _onSaved;
};

}  // namespace rf
