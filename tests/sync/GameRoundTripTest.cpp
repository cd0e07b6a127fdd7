#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "FakeSync.h"
#include "composition/GameRoot.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/headless/HeadlessSceneManager.h"
#include "control/sync/GameProgressSet.h"
#include "control/sync/SyncService.h"
#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/sync/CurlWebDavClient.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "state/SaveTransfer.h"
#include "sync/ApacheDav.h"

namespace rf {
namespace {

using test::ApacheDav;

constexpr const char* kPhrase = "Test-Phrase13";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One device: the whole game on its own data folder, synced by the real
// client. Only one runs at a time, as on a player's two machines.
class GameDevice {
public:
    GameDevice(const std::filesystem::path& dataDir, const std::string& name, const std::string& folderUrl)
        : _dataDir(dataDir), _progress([this] { return GameRoot::SyncParts(_game.get()); }) {
        GameSessionOptions options;
        options.dataDir = dataDir;
        options.passPhrase = kPhrase;
        options.startUnixTime = 1'700'000'000;
        _game = std::make_unique<GameSession>(options);
        _sync = std::make_unique<SyncService>(_dav, _progress, (dataDir / "sync.json").string(), name);
        EXPECT_EQ(_sync->Configure(folderUrl, ApacheDav::kUser, ApacheDav::kPassword, true), "");
        _game->SetSavedListener([this] { _sync->OnLocalSaved(); });
        _sync->OnGameReady();
        Settle();
    }
    // Quitting: the last push, then the game goes.
    ~GameDevice() {
        _sync->OnQuit();
        Settle();
        _game.reset();
        _sync.reset();
    }

    // Frames in real time until sync is idle; a reload (a taken text) tells
    // sync the game is ready again.
    void Settle() {
        int idle = 0;
        for (int i = 0; i < 3000; ++i) {
            const std::size_t loads = _game->Scenes().Loads().size();
            _game->Frame();
            _game->FlushFiles();
            _sync->Update(kFrameSeconds);
            if (_game->Scenes().Loads().size() != loads) _sync->OnGameReady();
            // A taken text reloads the game over a few frames.
            idle = _sync->Busy() || _dav.Busy() ? 0 : idle + 1;
            if (idle >= 10) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "sync never finished: " << _sync->StatusLine();
    }
    // Past the settling of a load: what is played now counts.
    void PlayOn(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrameSeconds) {
            _game->Frame(kFrameSeconds);
            _sync->Update(kFrameSeconds);
        }
    }

    GameSession& Game() { return *_game; }
    SyncService& Sync() { return *_sync; }
    std::string SaveText() const {
        std::string text = ReadFile(_dataDir / "saves");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

private:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;
    std::filesystem::path _dataDir;
    CurlWebDavClient _dav;
    GameProgressSet _progress;
    std::unique_ptr<GameSession> _game;
    std::unique_ptr<SyncService> _sync;
};

void ExpectSameFactory(const std::string& a, const std::string& b) {
    const SavePreview pa = SaveTransfer::Preview(a, kPhrase, 1'700'000'000);
    const SavePreview pb = SaveTransfer::Preview(b, kPhrase, 1'700'000'000);
    ASSERT_TRUE(pa.ok) << pa.error;
    ASSERT_TRUE(pb.ok) << pb.error;
    EXPECT_EQ(pa.cash, pb.cash);
    EXPECT_EQ(pa.lines, pb.lines);
    EXPECT_EQ(pa.rocketStages, pb.rocketStages);
}

class GameRoundTripTest : public test::ApacheTest {
protected:
    // The cash set, saved and pushed as going to the background does.
    static void PlayAndPush(GameDevice& device, const LargeNumber& cash) {
        device.Game().State().playerMoney.SetValue(cash);
        ASSERT_TRUE(device.Game().SaveAndWait());
        device.Sync().OnBackground();
        device.Settle();
        ASSERT_EQ(device.Sync().LastError(), "");
    }
    std::string RemoteText() const {
        std::string text = server->Read(std::string(SyncService::kRemoteText));
        if (!text.empty()) text.pop_back();
        return text;
    }
    test::TempDir desk;
    test::TempDir laptop;
};

TEST_F(GameRoundTripTest, AFactoryGoesToAnotherMachineAndBackAsItWas) {
    std::string pushed;
    {
        GameDevice device(desk.Path(), "desk", server->FolderUrl());
        device.PlayOn(3.0);
        ASSERT_EQ(device.Game().Shop().UnlockLine(*device.Game().Lines().FindGenerator(0)), PurchaseResult::Bought);
        PlayAndPush(device, LargeNumber(4.5, 3));
    }
    pushed = RemoteText();

    {
        GameDevice device(laptop.Path(), "laptop", server->FolderUrl());
        // A machine with a game of its own is asked first.
        ASSERT_TRUE(device.Sync().Conflict()) << device.Sync().StatusLine();
        EXPECT_EQ(device.Sync().Conflict()->remote.device, "desk");
        device.Sync().TakeRemote();
        device.Settle();
        ASSERT_EQ(device.Sync().LastError(), "");
        ExpectSameFactory(device.SaveText(), pushed);
        EXPECT_TRUE((*device.Game().State().catwalkStates)[0]->is_active);
    }
    {
        // The laptop again later, played this time.
        GameDevice device(laptop.Path(), "laptop", server->FolderUrl());
        EXPECT_FALSE(device.Sync().Conflict());
        device.PlayOn(3.0);
        PlayAndPush(device, LargeNumber(9.0, 6));
    }
    pushed = RemoteText();

    // The desk did nothing since: it takes the laptop's factory unasked.
    GameDevice device(desk.Path(), "desk", server->FolderUrl());
    EXPECT_FALSE(device.Sync().Conflict());
    ASSERT_EQ(device.Sync().LastError(), "");
    ExpectSameFactory(device.SaveText(), pushed);
    EXPECT_TRUE((*device.Game().State().catwalkStates)[0]->is_active);
    EXPECT_EQ(SaveTransfer::Preview(pushed, kPhrase, 1'700'000'000).cash, LargeNumber(9.0, 6));
    // What the desk had is kept beside the save.
    bool backup = false;
    for (const auto& e : std::filesystem::directory_iterator(desk.Path()))
        backup |= e.path().filename().string().starts_with("saves.before-import-");
    EXPECT_TRUE(backup);

    // The password went only to the server.
    for (const std::filesystem::path& folder : {desk.Path(), laptop.Path(), server->Folder()}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            if (e.is_regular_file()) {
                EXPECT_EQ(ReadFile(e.path()).find(ApacheDav::kPassword), std::string::npos) << e.path();
            }
        }
    }
    EXPECT_EQ(logged.find(ApacheDav::kPassword), std::string::npos);
    EXPECT_EQ(server->Log("access.log").find(ApacheDav::kPassword), std::string::npos);
    EXPECT_NE(server->Log("access.log").find("MOVE"), std::string::npos);
}

}  // namespace
}  // namespace rf
