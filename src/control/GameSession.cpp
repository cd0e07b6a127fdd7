/*
 * Builds one playable game by hand, steps it frame by frame and takes it down again. Construction
 * goes from the data folder and its lock through settings, clock and preferences to the
 * project-wide objects, then loads the save and builds the main scene, unless the owner asked to
 * do those last two steps itself. Frame moves the clock, queue, scheduler and controller before
 * the trackers that read their results. The main scene can be torn down and rebuilt over the same
 * player data and save manager, which is how Launch starts the next run.
 */
#include "control/GameSession.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "control/GameController.h"
#include "control/Purchases.h"
#include "control/ads/RewardedAdsHelper.h"
#include "control/ads/TestModeAdsService.h"
#include "control/extras/AchievementTracker.h"
#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessCatwalkPool.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "control/headless/HeadlessNotificationsManager.h"
#include "control/headless/HeadlessSceneManager.h"
#include "control/headless/RecordingNavigation.h"
#include "control/launch/Boardroom.h"
#include "control/launch/RocketLaunch.h"
#include "engine/Log.h"
#include "production/MinerGenerator.h"
#include "production/MinerGeneratorFactory.h"
#include "production/MinerSystem.h"
#include "progress/QuestTracker.h"
#include "progress/RocketBuild.h"
#include "progress/TutorialProgress.h"
#include "settings/SettingsLoader.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameConfig.h"
#include "state/GameState.h"
#include "state/GameStatistics.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "state/PrefsHelper.h"
#include "state/ProgressSet.h"
#include "state/SaveManager.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "transport/PorterFactory.h"

namespace rf {

namespace {

// The loading scene polls the worker that reads the save; this bounds the
// wait (about ten seconds) so a stuck disk fails instead of hanging.
constexpr int kLoadPolls = 100000;
// 100 microseconds times 100,000 polls makes the ten seconds; the work done in each poll comes on
// top.
constexpr useconds_t kLoadPollMicros = 100;

// The save time of the game in `path`, or 0 when there is none to read.
int64_t SavedTime(const std::filesystem::path& path, const std::string& passPhrase) {
    const FileReadResult read = LocalStorageHelper::ReadText(path.string());
    // Both failures, here and in decoding, give 0, which loses the std::max in the constructor, so
    // an absent or unreadable save leaves the chosen start time as it is.
    if (read.status != FileReadResult::Status::Ok) return 0;
    const DecodedSave decoded = LocalSaveController::Decode(read.text, passPhrase, std::numeric_limits<int32_t>::max());
    return decoded.status == DecodedSave::Status::Ok && decoded.state ? decoded.state->file_updated_time : 0;
}

}  // namespace

GameSession::GameSession(GameSessionOptions options) : _options(std::move(options)), _random(_options.seed) {
    if (_options.dataDir.empty()) throw std::runtime_error("game session: no data folder given");
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error. The
    // directory check below decides; ec only supplies the reason for the message.
    std::filesystem::create_directories(_options.dataDir, ec);
    if (!std::filesystem::is_directory(_options.dataDir))
        throw std::runtime_error("game session: data folder " + _options.dataDir.string() + " cannot be used" +
                                 (ec ? ": " + ec.message() : std::string()));
    // Taken before the save and the records are read, so everything below works on files this
    // process holds. With lockFolder false the owner already holds the lock and the member stays
    // empty.
    if (_options.lockFolder) _folderLock = DataFolderLock(_options.dataDir, _options.lockHolder);
    _savePath = _options.dataDir / std::string(LocalSaveController::kFileName);

    // The game starts: analytics hears of it first, whatever follows.
    AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::app_started));

    // Settings first: a broken asset must fail before anything is touched.
    const std::filesystem::path settingsFile =
        _options.settingsFile.empty() ? SettingsLoader::DefaultSettingsFile() : _options.settingsFile;
    // Kept as a member because the settings are changed in place: scaled here for the launches so
    // far, and again on each launch and import.
    _settings = SettingsLoader::LoadFile(settingsFile).games;
    const std::string passPhrase =
        _options.passPhrase.empty() ? GameConfig::Current().savePassPhrase : _options.passPhrase;
    _passPhrase = passPhrase;
    // A file out of reach stops everything before anything is written.
    ProgressSet::RequireAvailable(_options.dataDir);
    _ads = std::make_unique<TestModeAdsService>(_scheduler, GlobalConstant::myPlacementId());
    _rewardedAds = std::make_unique<RewardedAdsHelper>(*_ads, _scheduler);

    // Remembered even when no fake clock is installed, since TearDown puts it back in either case.
    _previousClock = &rf::Clock::Current();
    if (!_options.systemClock) {
        _clockStart = _options.startUnixTime != 0 ? _options.startUnixTime : SystemClock().UnixNow();
        // A save written by an earlier run may lie ahead of the system's
        // clock; starting there continues its timeline instead of having the
        // load repair its times.
        _clockStart = std::max(_clockStart, SavedTime(_savePath, passPhrase));
        // With a requested start of 1000 and a save from 1600 the clock starts at 1600; with a
        // save from 400, or none, it starts at 1000.
        _fakeClock = std::make_unique<FakeClock>(_clockStart);
        rf::Clock::Install(_fakeClock.get());
    }

    // The launches so far make the rocket's targets larger.
    const std::string launchPath = (_options.dataDir / std::string(LaunchRecord::kFileName)).string();
    std::string launchWarning;
    // Read after the clock is installed, because the time handed over must come from the game's
    // own timeline.
    LaunchRecord launches = RocketLaunch::ReadRecord(launchPath, rf::Clock::UnixNow(), &launchWarning);
    if (!launchWarning.empty()) Log::Warning(launchWarning);
    RocketLaunch::ScaleRocket(_settings, launches.launches);
    // Both adjustments use the record before it is moved into RocketLaunch below, and both are
    // made before the player data is built on these settings.
    Boardroom::Apply(_settings, launches);

    // Read before the try block, so that TearDown in the handler has the right store to put back
    // whichever step fails.
    _previousPrefs = PrefsHelper::Store();
    try {
        _prefs = std::make_unique<PreferenceStore>(_options.dataDir / std::string(PreferenceStore::kFileName));
        // Checked before Install, so a store that could not be opened never becomes the
        // process-wide one.
        if (!_prefs->Unavailable().empty()) throw ProgressSet::Unavailable(_prefs->Unavailable());
        PrefsHelper::Install(_prefs.get());
        // Stored before the player data and the tutorial are created, so both are built with the
        // flags already in place.
        if (_options.tutorialFinished) {
            PrefsHelper::SaveTutorPhaseFinished(2);
            PrefsHelper::SaveTutorFinished();
        }

        // Project-wide objects, in the order of their bindings.
        _saveManager = std::make_unique<SaveManager>(
            std::make_unique<LocalSaveController>(passPhrase, _options.dataDir.string(), &_scheduler));
        _playerData = std::make_unique<PlayerData>(_settings, *_saveManager);
        // The local record is empty from here on; later code reads it through _launch->Record().
        _launch = std::make_unique<RocketLaunch>(*_playerData, *_saveManager, std::move(launches), launchPath);
        const std::string achievementPath = (_options.dataDir / std::string(AchievementRecord::kFileName)).string();
        std::string achievementWarning;
        AchievementRecord achieved =
            AchievementTracker::ReadRecord(achievementPath, rf::Clock::UnixNow(), &achievementWarning);
        if (!achievementWarning.empty()) Log::Warning(achievementWarning);
        const auto main = std::find_if(_settings.begin(), _settings.end(),
                                       [](const GameSettings& g) { return g.gameType == GameType::MainGame; });
        // The tracker is handed one of two vectors, and either one outlives it: this one is
        // static, the other sits in _settings. Settings without a main game give an empty list
        // instead of an error.
        static const std::vector<AchievementSettings> kNone;
        _achievements = std::make_unique<AchievementTracker>(main != _settings.end() ? main->achievements : kNone,
                                                             std::move(achieved), _saveManager->Controller().Storage(),
                                                             achievementPath);
        // Looks the record up at each call, so the levels follow a record that an import has
        // replaced.
        _achievements->SetBoardroomLevels([this] { return _launch->Record().BoardroomLevels(); });
        _navigation = std::make_unique<RecordingNavigation>();
        _sceneManager = std::make_unique<HeadlessSceneManager>();
        _notifications = std::make_unique<HeadlessNotificationsManager>();
        _quests = std::make_unique<QuestTracker>(*_playerData);
        _questCount = _quests->Completed().Subscribe([this](const QuestCompletion&) { _achievements->CountQuest(); });
        _rocket = std::make_unique<RocketBuild>(*_playerData);
        _tutorial = std::make_unique<TutorialProgress>(*_playerData, *_quests);

        if (_options.waitForSave) {
            LoadSave();
            // Needs the loaded save, whose investors are compared with the launch record, and must
            // pass before any system is built on the pair.
            RequireAgreeingSet();
            BuildMainScene();
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the process-wide
        // clock and preferences have to be put back here.
        TearDown();
        throw;
    }
}

GameSession::~GameSession() {
    TearDown();
}

// Runs from the destructor and from the constructor's handler, so it must cope with a session
// built only in part: resetting an empty pointer does nothing, and the save manager is checked
// before use.
void GameSession::TearDown() {
    // Their last records are written with the rest.
    _extras.reset();
    _launch.reset();
    _achievements.reset();
    // Pending writes finish before the folder's owner gets it back.
    if (_saveManager) _saveManager->Controller().Storage().Flush();
    // The scene goes before the project-wide objects because its systems were built on them; the
    // controller, for one, holds a pointer to the tutorial.
    TearDownMainScene();
    _tutorial.reset();
    _rocket.reset();
    _questCount.Dispose();
    _quests.reset();
    _catwalkPool.reset();
    _deliveryManPool.reset();
    _playerData.reset();
    _saveManager.reset();
    // Put back only after the objects above are gone, so their destructors still see this
    // session's preferences and clock.
    PrefsHelper::Install(_previousPrefs);
    rf::Clock::Install(_previousClock);
}

void GameSession::TearDownMainScene() {
    _carrierLimits = {};
    // Without this reset, the first frame after a reload would compare the new first line with the
    // old run's and could report a cycle end that never happened.
    _firstLineRunning = false;
    _firstLineTime = 0.0;
    _extras.reset();
    _boardroom.reset();
    _purchases.reset();
    // Both systems are disposed before either is destroyed, while the controller, factories and
    // pools they were given still exist.
    if (_deliverySystem) _deliverySystem->Dispose();
    if (_minerSystem) _minerSystem->Dispose();
    _deliverySystem.reset();
    _porterFactory.reset();
    // IsMainSceneBuilt tests this pointer, so from here until the next build Frame only pumps the
    // loading.
    _controller.reset();
    _minerSystem.reset();
    _lifecycle.reset();
}

// Ends in one of three ways: the data is ready, a file turned out to be unavailable, or the polls
// ran out. The unavailable case is tested first afterwards, so its specific reason wins over the
// general timeout error. Returns at once when the data is ready already.
void GameSession::LoadSave() {
    // The loading scene: no game time passes while the file is read.
    for (int i = 0; i < kLoadPolls && !_playerData->IsDataReady().Value() && _playerData->UnavailableReason().empty();
         ++i) {
        _mainThreadQueue.Drain();
        // A step of zero still delivers finished file work without moving the timers on.
        _scheduler.Advance(0.0);
        if (!_playerData->IsDataReady().Value()) ::usleep(kLoadPollMicros);
    }
    if (const std::string& why = _playerData->UnavailableReason(); !why.empty()) throw ProgressSet::Unavailable(why);
    if (!_playerData->IsDataReady().Value())
        throw std::runtime_error("game session: the save in " + _options.dataDir.string() + " did not load");
}

// A single pass that does not block. Unlike LoadSave it has no time limit, so the owner decides
// how long to keep waiting.
void GameSession::PumpLoading() {
    _mainThreadQueue.Drain();
    _scheduler.Advance(0.0);
    if (const std::string& why = _playerData->UnavailableReason(); !why.empty()) throw ProgressSet::Unavailable(why);
}

void GameSession::EnterMainScene() {
    if (IsMainSceneBuilt()) throw std::logic_error("game session: the main scene is built already");
    if (!_playerData->IsDataReady().Value()) throw std::logic_error("game session: the save has not loaded yet");
    // Throws before any part of the scene exists, so after a disagreement IsMainSceneBuilt is
    // still false.
    RequireAgreeingSet();
    BuildMainScene();
}

void GameSession::RequireAgreeingSet() const {
    // A save imported alone or a launch record lost to damage starts the
    // count again under the save's investors: that set is still one game.
    const std::string why = ProgressSet::Disagreement(_launch->Record(), _launch->Investors() > LargeNumber{}, true);
    // An empty answer means the two agree.
    if (!why.empty()) throw ProgressSet::Disagreeing(why);
}

void GameSession::BuildMainScene() {
    // Factories and pools, then the systems in the order of their bindings.
    _minerFactory = std::make_unique<MinerGeneratorFactory>();
    _deliveryManPool = std::make_unique<HeadlessDeliveryManPool>();
    _catwalkPool = std::make_unique<HeadlessCatwalkPool>();
    _porterPresenter = std::make_unique<HeadlessPorterPresenter>();
    _deliveryPresenter = std::make_unique<HeadlessDeliveryPresenter>();

    _minerSystem = std::make_unique<MinerSystem>(*_playerData, *_minerFactory, *_catwalkPool);
    // Before the lines are built, so the time away is paid at it too.
    _minerSystem->SetLastingIncomeFactor(_achievements->Rules().IncomeFactor());
    _minerSystem->Construct();

    // Created before the delivery system but wired after it, since the needs form a circle: the
    // porter factory takes the controller, the delivery system takes the factory, and the
    // controller's Construct takes the delivery system.
    _controller = std::make_unique<GameController>(_scheduler, _frameTime, _random);
    _controller->SetTutorial(_tutorial.get());
    _minerSystem->SetSaveRequester(_controller.get());

    _porterFactory = std::make_unique<PorterFactory>(_scheduler, *_controller, *_playerData);
    _deliverySystem = std::make_unique<DeliverySystem>(*_playerData, *_porterFactory, *_deliveryManPool,
                                                       *_porterPresenter, *_deliveryPresenter);

    ISceneManager& scenes = _options.sceneManager != nullptr ? *_options.sceneManager : *_sceneManager;
    // Chosen at each build, so a navigation set later takes effect only with the next scene. The
    // cast gives both branches the same type.
    IMainScreenNavigation& navigation =
        _mainScreenNavigation != nullptr ? *_mainScreenNavigation : static_cast<IMainScreenNavigation&>(*_navigation);
    INotificationsManager& notifications =
        _options.notificationsManager != nullptr ? *_options.notificationsManager : *_notifications;
    _controller->Construct(*_playerData, *_minerSystem, *_deliverySystem, scenes, navigation, notifications);
    _deliverySystem->Construct();

    _lifecycle = std::make_unique<AppLifecycle>();
    _controller->ListenTo(*_lifecycle);
    // Receives a pointer to a property inside the controller, so it must be released before the
    // controller.
    _purchases = std::make_unique<Purchases>(*_playerData, *_minerSystem, *_deliverySystem, _controller.get(),
                                             &_controller->needSpawnSpecialRoll);
    _boardroom = std::make_unique<Boardroom>(*_playerData, *_minerSystem, *_deliverySystem, *_launch);
    _extras = std::make_unique<GameExtras>(*_playerData, *_controller, _saveManager->Controller().Storage(),
                                           (_options.dataDir / std::string(GameStatistics::kFileName)).string(),
                                           _savePath.string(), _passPhrase);
    // This and the following listeners call into the launch, quests and achievements, which is why
    // both teardowns release the extras before any of those.
    _extras->SetEarnedListener([this](const LargeNumber& amount) { _launch->AddEarned(amount); });
    // Only a window's popup has a Collect to tap.
    _extras->SetHoldsUncollected(_mainScreenNavigation != nullptr);
    _extras->SetUncollectedListener([this](const LargeNumber& amount) { _quests->SetUncollectedCash(amount); });
    // The launch record is handled first, so the owner hears of the save after it. _onSaved is
    // read at call time and may be set after the scene is built.
    _extras->SetSavedListener([this] {
        _launch->SaveWithGame();
        if (_onSaved) _onSaved();
    });
    _extras->SetExportListener([this] {
        _launch->Save();
        _achievements->Save();
    });
    _extras->SetImportListener([this](const SavePreview& import) {
        LaunchRecord record;
        if (import.files.launches) {
            record = LaunchRecord::FromJson(*import.files.launches);
        } else {
            // An import without a launch record counts as zero launches, with its run starting
            // now.
            record.runStartedAt = rf::Clock::UnixNow();
        }
        // The rocket of the imported run, from the one of the run left.
        RocketLaunch::ScaleRocket(_settings, record.launches - _launch->Record().launches);
        Boardroom::Apply(_settings, record);
        // Comes last because the scaling above needs the old count. The settings already carry the
        // current launches, so only the difference is applied: from 3 launches to an imported 5 it
        // is 2, to an imported 1 it is -2.
        _launch->Replace(std::move(record));
        // An import without achievements clears them; the ones of the game being left are not
        // carried over.
        _achievements->Replace(import.files.achievements ? AchievementRecord::FromJson(*import.files.achievements)
                                                         : AchievementRecord{});
    });
}

LocalStorageHelper& GameSession::Storage() {
    return _saveManager->Controller().Storage();
}

GameState& GameSession::State() {
    GameState* state = _playerData->GetCurrentState();
    if (state == nullptr) throw std::logic_error("game session: no game is loaded");
    return *state;
}

GameSettings& GameSession::Settings() {
    GameSettings* settings = _playerData->GetCurrentGameSettings();
    if (settings == nullptr) throw std::logic_error("game session: no settings for the current game type");
    return *settings;
}

// Carries fractions in _gameTime because the clock counts whole seconds. At 2.99 a frame of 1/60
// gives about 3.007, the floor goes from 2 to 3 and the clock moves by 1; frames that cross no
// whole second leave it still.
void GameSession::AdvanceClock(double gameSeconds) {
    const double before = std::floor(_gameTime);
    _gameTime += gameSeconds;
    // Whole seconds crossed; a clock moved by hand (time away) keeps its lead.
    const auto crossed = static_cast<int64_t>(std::floor(_gameTime) - before);
    if (_fakeClock && crossed > 0) _fakeClock->Advance(crossed);
}

void GameSession::Frame(float deltaSeconds, bool bKeyDown) {
    // Loading frames add neither game time nor to the frame count, and they do not enter the scene
    // when the data becomes ready; that takes EnterMainScene.
    if (!IsMainSceneBuilt()) {
        PumpLoading();
        return;
    }
    const float dt = _frameTime.ScaledDelta(deltaSeconds);
    // Moved first, so queued work, timers and the controller all read this frame's time.
    AdvanceClock(dt);
    ++_frames;
    _mainThreadQueue.Drain();
    _scheduler.Advance(dt);
    _controller->Update(dt, bKeyDown);
    // Earned on the frame its condition holds, and its reward is in this
    // frame's figures.
    _achievements->Update(_playerData->GetCurrentState(), _extras->Statistics().Current(), _launch->Record().launches,
                          rf::Clock::UnixNow());
    // Passed on before the limits below are taken, so a factor earned just now counts in them,
    // although the controller's update this frame still ran with the previous one.
    _minerSystem->SetLastingIncomeFactor(_achievements->Rules().IncomeFactor());
    _carrierLimits = CarrierLimits::Of(*_minerSystem, *_deliverySystem, !TutorialProgress::IsFinished());
    _rocket->Update();
    // The first line's cycle ends, which a run after a launch counts for
    // its first quest.
    const MinerGenerator* firstLine = _minerSystem->FindGenerator(0);
    const bool firstLineRunning = firstLine != nullptr && firstLine->OnChangeActiveState().Value();
    // A line a manager runs never stops: its cycle ends where its time wraps.
    const double firstLineTime = firstLine != nullptr ? firstLine->GetTimeCapacitor() : 0.0;
    // A manual line shows its end by going from running to stopped. A managed one stays running,
    // so a drop in its time is the sign: 3.99 on the last frame and 0.01 on this one means a cycle
    // ended in between.
    const bool wrapped = firstLine != nullptr && firstLine->IsAutoMiner() && firstLineTime < _firstLineTime;
    if ((_firstLineRunning && !firstLineRunning) || wrapped) _tutorial->FirstLineCycleEnded();
    _firstLineRunning = firstLineRunning;
    _firstLineTime = firstLineTime;
    // Updated after the cycle end is reported and before the tutorial, which is built on the
    // quests.
    _quests->Update();
    _tutorial->Update();
    _extras->Update(dt);
    _launch->Update(dt);
}

// Does nothing and returns false without a main scene or when RocketLaunch refuses. With an
// outside scene manager it returns before the teardown, leaving the old scene standing until that
// manager reloads.
bool GameSession::Launch() {
    if (!IsMainSceneBuilt() || !_launch->Launch(*_controller)) return false;
    if (_options.sceneManager != nullptr) return true;
    // The reload as the loading scene does it: the new run is read back
    // from its save, on the settings of its run.
    TearDownMainScene();
    // One step more, since the settings already carry the earlier launches: after three launches
    // this makes the fourth. It precedes the load so that the new run is read on its own targets.
    RocketLaunch::ScaleRocket(_settings, 1);
    LoadSave();
    BuildMainScene();
    return true;
}

void GameSession::RunFor(double seconds) {
    // Rounded, not truncated: as a float, 1/60 is slightly too large, so one second divides to
    // about 59.999997 and truncation would lose a frame. Less than half a frame gives none.
    const auto frames = static_cast<uint64_t>(std::llround(seconds / static_cast<double>(kFrameSeconds)));
    for (uint64_t i = 0; i < frames; ++i) Frame(kFrameSeconds);
}

bool GameSession::TapLine(int id) {
    return IsMainSceneBuilt() && _minerSystem->TapLine(id);
}

bool GameSession::TapLift() {
    if (!IsMainSceneBuilt()) return false;
    return _deliverySystem->TapLift();
}

int GameSession::TapDeliveryMen() {
    if (!IsMainSceneBuilt()) return 0;
    int n = 0;
    for (HeadlessDeliveryManPresenter* view : _deliveryManPool->Spawned()) {
        if (view->GetPorter() != nullptr) _deliverySystem->TapDeliveryMan(*view->GetPorter());
        ++n;
    }
    return n;
}

void GameSession::SetPaused(bool paused) {
    // The lifecycle exists only with the main scene, so a pause during loading is ignored.
    if (_lifecycle) _lifecycle->NotifyPause(paused);
}

// The clock moves between the two notifications, so the controller sees the gap as time away.
// _gameTime is left alone, and later frames add to the moved clock. Zero or negative seconds still
// send both notifications but do not move the clock.
void GameSession::SpendTimeAway(int64_t seconds) {
    if (!_fakeClock) throw std::logic_error("game session: time away needs the fake clock");
    SetPaused(true);
    if (seconds > 0) _fakeClock->Advance(seconds);
    SetPaused(false);
}

bool GameSession::SaveAndWait() {
    LocalStorageHelper& storage = _saveManager->Controller().Storage();
    // Success is judged by this count rising across the save and the flush, because
    // SaveCurrentData's own outcome is not looked at here.
    const int before = storage.SucceededWriteCount();
    _playerData->SaveCurrentData();
    storage.Flush();
    return storage.SucceededWriteCount() > before;
}

void GameSession::FlushFiles() {
    _saveManager->Controller().Storage().Flush();
}

}  // namespace rf
