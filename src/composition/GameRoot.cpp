#include "composition/GameRoot.h"

#include <chrono>
#include <future>
#include <string>
#include <system_error>
#include <thread>

#include "composition/LoadingScreenPresenter.h"
#include "composition/MainScene.h"
#include "composition/views/LaunchViews.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/PlayerChoices.h"
#include "control/analytics/AnalyticsLogSink.h"
#include "control/notifications/LocalNotificationsManager.h"
#include "control/notifications/NotificationHelper.h"
#include "control/sync/GameProgressSet.h"
#include "control/sync/SyncRecord.h"
#include "control/sync/SyncService.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/ThreadedTask.h"
#include "engine/scene/Stage.h"
#include "progress/TutorialProgress.h"
#include "screens/NavigationSystem.h"
#include "screens/adapters/SoundManagerEffectPlayer.h"
#include "sound/SoundManager.h"
#include "sound/SynthClips.h"
#include "state/AnalyticsManager.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "transport/DeliverySystem.h"

namespace rf {

namespace {

constexpr Color kNightSky{12, 16, 40, 255};

// A fresh start replaces the game in the folder; the old file stays next
// to it so nothing is lost by a slip of the flag.
void KeepSaveAside(const std::filesystem::path& dataDir) {
    const std::filesystem::path save = dataDir / std::string(LocalSaveController::kFileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(save, ec)) return;
    const std::filesystem::path aside = dataDir / (std::string(LocalSaveController::kFileName) +
                                                   ".before-fresh-start-" + std::to_string(SystemClock().UnixNow()));
    std::filesystem::copy_file(save, aside, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        throw std::runtime_error("fresh start: cannot keep the old save as " + aside.string() + ": " + ec.message());
    Log::Info("fresh start: the old save is kept as " + aside.string());
}

}  // namespace

GameRoot::GameRoot(GameRootOptions options, IAudioBackend& audio)
    : _options(std::move(options)),
      _audio(audio),
      _soundRandom(_options.seed),
      _sessionSeeds(_options.seed ^ 0x5EED5EEDu) {
    {
        std::error_code ec;
        std::filesystem::create_directories(_options.dataDir, ec);
    }
#ifndef __EMSCRIPTEN__
    // Held for the whole run: the reloads make new sessions in the folder.
    // (A browser tab's file system is its own copy, so a lock there would
    // guard nothing.)
    _folderLock = DataFolderLock(_options.dataDir, "rocket-factory");
#endif
    if (_options.freshStart) {
        std::error_code ec;
        std::filesystem::create_directories(_options.dataDir, ec);
        KeepSaveAside(_options.dataDir);
        GlobalConstant::FreshStart = true;
    }
    // Project-wide services, installed before the game session sends
    // "app_started".
    if (_options.analyticsLog) {
        _analytics = std::make_unique<AnalyticsLogSink>(_options.dataDir);
        AnalyticsManager::Install(_analytics.get());
    }
    if (_options.desktopNotifier != nullptr) {
        _notifications = std::make_unique<LocalNotificationsManager>(*_options.desktopNotifier, _projectScheduler);
        NotificationHelper(*_notifications).Initialize();
    }
    if (_options.webDav != nullptr) {
        _progressSet = std::make_unique<GameProgressSet>([this] { return SyncParts(_game.get()); });
        _sync = std::make_unique<SyncService>(*_options.webDav, *_progressSet,
                                              (_options.dataDir / std::string(SyncRecord::kFileName)).string(),
                                              _options.deviceName, _options.secrets);
    }
    try {
        MakeSimulation();
        // Made once for the run, after the first simulation has installed the
        // preferences it reads; the music starts on the first frame.
        // The synthesis takes most of a start-up: it runs on a worker while
        // the loading screen shows (where there are threads; else when the
        // clips are first asked for). Without a sound device (headless, no
        // card) nothing would be heard: nothing is made.
        std::future<SoundClips> clips;
        if (_audio.IsAvailable()) {
            const std::launch policy = ThreadedTask::ThreadsAvailable() ? std::launch::async : std::launch::deferred;
            clips = std::async(policy, [] { return SoundClips::FromBank(SynthesizeGameClips()); });
        } else {
            std::promise<SoundClips> none;
            none.set_value(SoundClips{});
            clips = none.get_future();
        }
        _sound = std::make_unique<SoundManager>(_audio, _projectScheduler, std::move(clips), _soundRandom);
        _effects = std::make_unique<SoundManagerEffectPlayer>(*_sound);
        _navigation = std::make_unique<NavigationSystem>(*_effects);
    } catch (...) {
        // The bridge must not keep a sink that dies with this root.
        if (_analytics) AnalyticsManager::Install(nullptr);
        throw;
    }
}

GameRoot::~GameRoot() {
    _sync.reset();
    _main.reset();
    _loading.reset();
    _game.reset();
    _navigation.reset();
    _effects.reset();
    _sound.reset();
    _notifications.reset();
    if (_analytics) {
        AnalyticsManager::Install(nullptr);
        _analytics.reset();
    }
}

const OrthographicCamera* GameRoot::Camera() const {
    return _main ? &_main->Camera() : nullptr;
}

void GameRoot::MakeSimulation(bool loadingScreen) {
    GameSessionOptions options;
    options.dataDir = _options.dataDir;
    options.systemClock = !_options.gameTimeClock;
    options.seed = _seedUsed ? static_cast<uint32_t>(_sessionSeeds()) : _options.seed;
    _seedUsed = true;
    options.waitForSave = false;
    options.lockFolder = false;
    options.tutorialFinished = _options.tutorialFinished;
    // The controller's reload comes straight to the scene manager.
    options.sceneManager = &_scenes;
    options.notificationsManager = _notifications.get();
    _game = std::make_unique<GameSession>(options);
    // The player's language (or the system's) from the first screen on.
    PlayerChoices::ApplyLanguage();
    if (_sync) _game->SetSavedListener([this] { _sync->OnLocalSaved(); });
    // A fresh game is a new player's: the tutorial's progress goes with the
    // old save (not again at a reload, which keeps the game). Nothing reads
    // it before the save has loaded.
    if (GlobalConstant::FreshStart && !_options.tutorialFinished) {
        TutorialProgress::ForgetStored();
    }
    if (loadingScreen)
        _loading = std::make_unique<LoadingScreenPresenter>(_scenes, _game->Data().IsDataReady(), _socialNetwork);
}

void GameRoot::Frame(float deltaSeconds, const GameInput& input, int outputWidth, int outputHeight) {
    if (outputWidth != _width || outputHeight != _height) {
        _width = outputWidth;
        _height = outputHeight;
        if (_main) _main->SetScreenSize(_width, _height);
        if (_game->IsMainSceneBuilt()) _game->Controller().SetScreenWidth(StageWidth());
    }
    _projectScheduler.Advance(deltaSeconds);
    if (_sync) _sync->Update(deltaSeconds);
    if (_scenes.isSceneLoading()) FinishSceneLoad();
    // Esc closes the popup on top; with none it asks first, and Esc on that
    // question quits. The loading screen has nothing to lose.
    if (input.escapeDown && (!_main || _main->Escape())) _quitRequested = true;
    if (_main && _main->QuitConfirmed()) _quitRequested = true;

    if (_scenes.IsScene(Scenes::MainScene) && !_main) {
        // The next run, built in place behind the summary: its save is read
        // back (on the worker) without the loading screen.
        if (_options.gameTimeClock) _game->WaitForSaveLoad();
        _game->PumpLoading();
        if (!_game->Data().IsDataReady().Value()) return;
        EnterMainScene();
    }
    if (_scenes.IsScene(Scenes::LoadingScene)) {
        // Game time does not wait for the file's worker; a scripted run
        // must, or its frames would depend on the machine's load.
        if (_options.gameTimeClock) _game->WaitForSaveLoad();
        _game->PumpLoading();
        _loading->Update(deltaSeconds);
        return;
    }
    UpdateMain(deltaSeconds, input);
}

void GameRoot::FinishSceneLoad() {
    if (_scenes.IsRebuild()) {
        // The next run: the last run's views and simulation go (its files
        // are flushed) and the new one is read back; the main scene comes
        // back as soon as its save is in, with the summary over it.
        _main.reset();
        _game.reset();
        MakeSimulation(false);
        _showRunSummary = true;
    } else if (_scenes.LoadingTarget() == Scenes::MainScene) {
        EnterMainScene();
    } else {
        // A reload: the main scene's views and the simulation go (its files
        // are flushed) and the loading scene starts over with the game
        // loaded again.
        _main.reset();
        _game.reset();
        MakeSimulation();
    }
    _scenes.FinishLoad();
}

void GameRoot::EnterMainScene() {
    // The loading screen's second has nearly always covered the synthesis;
    // a fast scripted run waits for its end here, so every run of the main
    // scene has its sounds from the same frame on.
    _sound->WaitForClips();
    // The views first: the controller is handed their popup opener.
    _main =
        std::make_unique<MainScene>(_game->GetScheduler(), _game->Tutorial(), *_navigation, *_effects, _width, _height);
    _game->SetMainScreenNavigation(&_main->Opener());
    _game->EnterMainScene();
    _main->SetSync(_sync.get());
    _main->AttachViews(*_game);
    GlobalConstant::FreshStart = false;
    _loading.reset();
    _game->Controller().SetScreenWidth(StageWidth());
    // The pull at start, or the end of a reload's settling.
    if (_sync) _sync->OnGameReady();
    IEffectPlayer& effects = *_effects;
    _game->Delivery().SetPlaySound([&effects](std::string_view name) {
        if (const std::optional<Audio> audio = AudioFromName(name)) effects.PlaySound(*audio);
    });
    if (_showRunSummary) {
        _showRunSummary = false;
        if (LaunchViews* launch = LaunchViews::Find(_main->Views())) launch->ShowRunSummary();
    }
}

int GameRoot::StageWidth() const {
    return Stage::In(_width, _height).w;
}

void GameRoot::UpdateMain(float deltaSeconds, const GameInput& input) {
    _main->HandleInput(input);
    if (input.mKeyDown)
        if (ManagerAndSettingsViews* views = ManagerAndSettingsViews::Find(_main->Views()))
            views->ToggleSoundAndMusic();
    _game->Frame(deltaSeconds, input.bKeyDown);
    // A reload in this frame (an import, the debug reset) has dropped the
    // game the views show; the loading scene takes over next frame.
    if (!_game->Data().IsDataReady().Value()) return;
    _main->Update(deltaSeconds);
}

void GameRoot::Draw(IRenderer& renderer) {
    if (!_main && !_loading) {
        // The frame or two the next run's save takes to read: the night sky
        // the rocket flew into.
        renderer.Clear(kNightSky);
        return;
    }
    if (_scenes.IsScene(Scenes::LoadingScene) || !_main) {
        _loading->Draw(renderer);
        return;
    }
    _main->Draw(renderer);
}

void GameRoot::SetBackground(bool background) {
    if (background == _background) return;
    _background = background;
    _game->SetPaused(background);
    if (background) SaveNow();
    if (!_sync) return;
    if (background)
        _sync->OnBackground();
    else
        _sync->OnForeground();
}

ProgressParts GameRoot::SyncParts(GameSession* game) {
    ProgressParts parts;
    if (game == nullptr) return parts;
    parts.data = &game->Data();
    parts.storage = &game->Storage();
    parts.extras = game->IsMainSceneBuilt() ? &game->Extras() : nullptr;
    parts.savePath = game->SavePath().string();
    parts.passPhrase = game->PassPhrase();
    return parts;
}

void GameRoot::SyncBeforeQuit(double seconds) {
    if (!_sync) return;
    _sync->OnQuit();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (_sync->Busy() && std::chrono::steady_clock::now() < end) {
        PumpSync();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _sync->FlushFiles();
}

void GameRoot::PumpSync() {
    if (!_sync) return;
    _game->FlushFiles();
    _sync->Update(0.0);
}

bool GameRoot::SaveNow() {
    if (!_game->IsMainSceneBuilt()) {
        _game->FlushFiles();
        return false;
    }
    return _game->SaveAndWait();
}

}  // namespace rf
