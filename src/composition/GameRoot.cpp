#include "composition/GameRoot.h"

#include <string>
#include <system_error>

#include "composition/LoadingScreenPresenter.h"
#include "composition/WorldLayout.h"
#include "control/GameController.h"
#include "control/HeadlessGame.h"
#include "control/headless/HeadlessSceneManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "control/Purchases.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "sound/SoundManager.h"
#include "sound/SynthClips.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

// A fresh start replaces the game in the folder; the old file stays next
// to it so nothing is lost by a slip of the flag.
void KeepSaveAside(const std::filesystem::path& dataDir) {
    const std::filesystem::path save = dataDir / std::string(LocalSaveController::kFileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(save, ec)) return;
    const std::filesystem::path aside =
        dataDir / (std::string(LocalSaveController::kFileName) + ".before-fresh-start-" +
                   std::to_string(SystemClock().UnixNow()));
    std::filesystem::copy_file(save, aside, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("fresh start: cannot keep the old save as " + aside.string() + ": " + ec.message());
    Log::Info("fresh start: the old save is kept as " + aside.string());
}

}  // namespace

GameRoot::GameRoot(GameRootOptions options, IAudioBackend& audio)
    : _options(std::move(options)), _audio(audio), _soundRandom(_options.seed) {
    if (_options.freshStart) {
        std::error_code ec;
        std::filesystem::create_directories(_options.dataDir, ec);
        KeepSaveAside(_options.dataDir);
        GlobalConstant::FreshStart = true;
    }
    MakeSimulation();
    // Made once for the run, after the first simulation has installed the
    // preferences it reads; the music starts on the first frame.
    _sound = std::make_unique<SoundManager>(_audio, _projectScheduler, SoundClips::FromBank(SynthesizeGameClips()),
                                            _soundRandom);
}

GameRoot::~GameRoot() {
    _sound.reset();
    _loading.reset();
    _game.reset();
}

void GameRoot::MakeSimulation() {
    HeadlessGameOptions options;
    options.dataDir = _options.dataDir;
    options.systemClock = !_options.gameTimeClock;
    options.seed = _options.seed;
    options.waitForSave = false;
    // There is no tutorial to play yet; its end state lets every line show
    // and saves be written.
    options.tutorialFinished = true;
    _game = std::make_unique<HeadlessGame>(options);
    _seenSceneRequests = _game->Scenes().Loads().size();
    _loading = std::make_unique<LoadingScreenPresenter>(_scenes, _game->Data().IsDataReady());
    _lineCount = -1;
}

void GameRoot::Frame(float deltaSeconds, const GameInput& input, int outputWidth, int outputHeight) {
    if (outputWidth != _width || outputHeight != _height) {
        _width = outputWidth;
        _height = outputHeight;
        _camera.SetScreen(_width, _height);
        _lineCount = -1;
        if (_game->IsMainSceneBuilt()) _game->Controller().SetScreenWidth(_width);
    }
    _projectScheduler.Advance(deltaSeconds);
    if (_scenes.isSceneLoading()) FinishSceneLoad();
    if (input.escapeDown) _quitRequested = true;

    if (_scenes.IsScene(Scenes::LoadingScene)) {
        _game->PumpLoading();
        _loading->Update(deltaSeconds);
        return;
    }
    UpdateMain(deltaSeconds, input);
}

void GameRoot::FinishSceneLoad() {
    if (_scenes.LoadingTarget() == Scenes::MainScene) {
        EnterMainScene();
    } else {
        // A reload: the simulation goes (its files are flushed) and the
        // loading scene starts over with the game loaded again.
        _game.reset();
        MakeSimulation();
    }
    _scenes.FinishLoad();
}

void GameRoot::EnterMainScene() {
    _game->EnterMainScene();
    GlobalConstant::FreshStart = false;
    _loading.reset();
    _game->Controller().SetScreenWidth(_width);
    _lineCount = -1;
    UpdateCameraRange();
    _camera.SetY(_camera.Top());
}

void GameRoot::UpdateCameraRange() {
    const int lines = static_cast<int>(_game->Lines().GetCatwalks().size());
    if (lines == _lineCount) return;
    _lineCount = lines;
    const float size = _camera.OrthographicSize();
    _camera.SetLimits(WorldLayout::BottomLimit(lines, size), WorldLayout::TopLimit(size));
}

void GameRoot::UpdateMain(float deltaSeconds, const GameInput& input) {
    Vec2 tap;
    if (_camera.HandleInput(input, tap)) HandleTap(tap);
    _game->Frame(deltaSeconds, input.bKeyDown);
    UpdateCameraRange();

    // The controller asks for the loading scene when it reloads.
    const auto& requests = _game->Scenes().Loads();
    for (; _seenSceneRequests < requests.size(); ++_seenSceneRequests)
        _scenes.RequestLoad(requests[_seenSceneRequests]);
}

void GameRoot::HandleTap(Vec2 world) {
    // Stand-ins for the views' own taps until they are drawn as objects.
    const float shaftLeft = WorldLayout::kShaftX - WorldLayout::kShaftHalfWidth;
    const float shaftRight = WorldLayout::kShaftX + WorldLayout::kShaftHalfWidth;
    if (world.x >= shaftLeft && world.x <= shaftRight) {
        if (world.y <= WorldLayout::kYardGround) _game->TapLift();
        return;
    }
    if (world.y > WorldLayout::Warehouse().bottom) {
        _game->TapDeliveryMen();
        return;
    }
    for (int i = 0; i < _lineCount; ++i) {
        const WorldRect row = WorldLayout::LineBackground(i);
        if (world.y < row.bottom || world.y >= row.Top()) continue;
        const auto& generators = _game->Lines().GetGenerators();
        if (i >= static_cast<int>(generators.size())) return;
        MinerGenerator& line = *generators[static_cast<std::size_t>(i)];
        if (line.IsOwned().Value()) {
            _game->TapLine(i);
        } else {
            _game->Shop().UnlockLine(line);
        }
        return;
    }
}

void GameRoot::Draw(IRenderer& renderer) {
    if (_scenes.IsScene(Scenes::LoadingScene)) {
        _loading->Draw(renderer);
        return;
    }
    _world.Draw(renderer, _camera, *_game);
}

void GameRoot::SetBackground(bool background) {
    if (background == _background) return;
    _background = background;
    _game->SetPaused(background);
    if (background) SaveNow();
}

bool GameRoot::SaveNow() {
    if (!_game->IsMainSceneBuilt()) {
        _game->FlushFiles();
        return false;
    }
    return _game->SaveAndWait();
}

}  // namespace rf
