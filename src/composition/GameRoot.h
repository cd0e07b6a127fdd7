#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "composition/GameInput.h"
#include "composition/ISocialNetwork.h"
#include "composition/MySceneManager.h"
#include "control/sync/GameProgressSet.h"
#include "engine/DataFolderLock.h"
#include "engine/Scheduler.h"

namespace rf {

class GameSession;
class IAudioBackend;
class IEffectPlayer;
class IRenderer;
class LoadingScreenPresenter;
class MainScene;
class NavigationSystem;
class OrthographicCamera;
class SoundManager;

class IDesktopNotifier;
class ISecretStore;
class IWebDavClient;
class SyncService;
class AnalyticsLogSink;
class LocalNotificationsManager;

struct GameRootOptions {
    // Required: holds the save file and the preferences.
    std::filesystem::path dataDir;
    // Starts a new game; the old save is kept aside first.
    bool freshStart = false;
    // The Unix clock follows game time (a scripted run) instead of the
    // system's.
    bool gameTimeClock = false;
    uint32_t seed = 0;
    // Shows the return notifications while the game is away (the desktop's
    // notification service); null: they are only recorded. Must outlive the
    // root.
    IDesktopNotifier* desktopNotifier = nullptr;
    // Writes analytics events as JSON lines into the data folder.
    bool analyticsLog = true;
    // Stores the tutorial's end ("tutor_phase_key" 2, "key_tutor_finished"
    // 1) before the game starts, for runs that must not be led through it.
    // Off, a new player (and a fresh start) gets the guided first minutes.
    bool tutorialFinished = false;
    // Sync of the progress with the player's WebDAV folder (null: none).
    // Both must outlive the root; nothing is sent until the player turns
    // sync on.
    IWebDavClient* webDav = nullptr;
    ISecretStore* secrets = nullptr;
    // How this device is named to the player's other devices.
    std::string deviceName = "this device";
};

// The game's composition root: the project-wide objects (settings, player
// data and save pipeline, scene manager, the one popup stack, the sound
// manager) and the two scenes. The loading scene shows its bar while the
// save loads on its worker; the main scene holds the simulation (the line
// system, the delivery system and the game controller, built in their
// bindings' order) with its views: the world's frame, the camera and the
// popups. A reload goes back to the loading scene and builds both anew. The
// same code runs in the window and headless.
class GameRoot {
public:
    // Throws SettingsError for a broken settings asset and std::runtime_error
    // for an unusable data folder.
    GameRoot(GameRootOptions options, IAudioBackend& audio);
    ~GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    // One frame: `deltaSeconds` of real time, the player's input, the size
    // of the output in pixels.
    void Frame(float deltaSeconds, const GameInput& input, int outputWidth, int outputHeight);
    void Draw(IRenderer& renderer);

    // The app going to the background (true) or coming back. Going away
    // saves at once.
    void SetBackground(bool background);
    // Saves now and waits for the file (closing the window).
    bool SaveNow();
    // Closing: sends what was played here to the sync folder, waiting at
    // most `seconds` (the network may be slow or gone; the next start
    // catches up).
    void SyncBeforeQuit(double seconds);
    // Sync's step without a frame (a hidden page draws none): the game's
    // files it waits for, then its answers.
    void PumpSync();
    SyncService* Sync() const { return _sync.get(); }
    // What sync reads and replaces the progress of `game` through.
    static ProgressParts SyncParts(GameSession* game);

    Scenes ActiveScene() const { return _scenes.ActiveScene(); }
    bool QuitRequested() const { return _quitRequested; }
    GameSession& Simulation() { return *_game; }
    // The world camera of the main scene (null outside it).
    const OrthographicCamera* Camera() const;
    // The main scene's views, or null outside it.
    MainScene* Main() const { return _main.get(); }
    NavigationSystem& Navigation() { return *_navigation; }
    // The loading screen, or null outside it.
    const LoadingScreenPresenter* Loading() const { return _loading.get(); }
    SoundManager* Sound() const { return _sound.get(); }

private:
    // `loadingScreen` false: the next run, built in place.
    void MakeSimulation(bool loadingScreen = true);
    void FinishSceneLoad();
    void EnterMainScene();
    void UpdateMain(float deltaSeconds, const GameInput& input);
    // The game's column inside the output.
    int StageWidth() const;

    GameRootOptions _options;
    // Released last, once the session has written its files.
    DataFolderLock _folderLock;
    IAudioBackend& _audio;
    // Runs what lives across scene loads (the sound manager's loading) on
    // real time.
    Scheduler _projectScheduler;
    std::mt19937 _soundRandom;
    // The first game plays the root's seed; each reload (the next run) draws
    // its own from here, so a run never replays the one before.
    std::mt19937 _sessionSeeds;
    bool _seedUsed = false;
    MySceneManager _scenes;
    NoSocialNetwork _socialNetwork;
    std::unique_ptr<AnalyticsLogSink> _analytics;
    std::unique_ptr<LocalNotificationsManager> _notifications;
    std::unique_ptr<SoundManager> _sound;
    std::unique_ptr<IEffectPlayer> _effects;
    std::unique_ptr<NavigationSystem> _navigation;
    std::unique_ptr<GameSession> _game;
    std::unique_ptr<GameProgressSet> _progressSet;
    std::unique_ptr<SyncService> _sync;
    std::unique_ptr<LoadingScreenPresenter> _loading;
    std::unique_ptr<MainScene> _main;
    int _width = 0;
    int _height = 0;
    bool _quitRequested = false;
    bool _background = false;
    // The main scene being built is the next run's: it opens with the
    // summary of the last.
    bool _showRunSummary = false;
};

}  // namespace rf
