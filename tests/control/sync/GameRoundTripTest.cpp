#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "FakeSync.h"
#include "composition/GameRoot.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/extras/AchievementTracker.h"
#include "control/headless/HeadlessSceneManager.h"
#include "control/launch/RocketLaunch.h"
#include "control/sync/ApacheDav.h"
#include "control/sync/GameProgressSet.h"
#include "control/sync/SyncService.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "numbers/Utils.h"
#include "platform/TempDir.h"
#include "platform/sync/CurlWebDavClient.h"
#include "production/MinerSystem.h"
#include "state/AchievementRecord.h"
#include "state/GameState.h"
#include "state/GameStatistics.h"
#include "state/GlobalConstant.h"
#include "state/LaunchRecord.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/QuestState.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/SaveTransfer.h"
#include "state/StringCipher.h"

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
    // The progress set on disk, as an export carries it.
    std::string LocalSet() {
        _game->FlushFiles();
        const auto file = [this](std::string_view name) -> std::optional<std::string> {
            if (!std::filesystem::exists(_dataDir / std::string(name))) return std::nullopt;
            return ReadFile(_dataDir / std::string(name));
        };
        ProgressTexts files;
        files.save = file("saves").value_or("");
        while (!files.save.empty() && files.save.back() == '\n') files.save.pop_back();
        files.launches = file(LaunchRecord::kFileName);
        files.statistics = file(GameStatistics::kFileName);
        files.prefs = file(PreferenceStore::kFileName);
        files.achievements = file(AchievementRecord::kFileName);
        return SaveTransfer::ExportText(files);
    }

private:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;
    std::filesystem::path _dataDir;
    CurlWebDavClient _dav;
    GameProgressSet _progress;
    std::unique_ptr<GameSession> _game;
    std::unique_ptr<SyncService> _sync;
};

// Everything of a factory that must travel, from the whole set's export
// text: one line to compare, readable when it differs.
std::string Factory(const std::string& exportText) {
    const SavePreview set = SaveTransfer::Preview(exportText, kPhrase, 1'700'000'000);
    if (!set.ok) return "refused: " + set.error;
    std::ostringstream out;
    out << "run " << set.run << ", investors " << Utils::LNToString(set.investors, 2) << ", cash "
        << Utils::LNToString(set.cash, 2) << ", lines " << set.lines << ", stages " << set.rocketStages;
    const DecodedSave save = LocalSaveController::Decode(set.files.save, kPhrase, 1'700'000'000);
    if (save.state && save.state->questState)
        out << ", quest " << static_cast<int>(save.state->questState->questType) << " at "
            << save.state->questState->currentAmount;
    if (set.files.launches) {
        const LaunchRecord launches = LaunchRecord::FromJson(*set.files.launches);
        out << ", launches " << launches.launches << " in";
        for (const int64_t seconds : launches.runSeconds) out << " " << seconds << "s";
    }
    if (set.files.achievements) {
        const AchievementRecord record = AchievementRecord::FromJson(*set.files.achievements);
        out << ", quests done " << record.questsCompleted << ", earned";
        for (const auto& e : record.earned) out << " " << e.id;
    }
    if (set.files.statistics) {
        const GameStatistics stats = GameStatistics::FromJson(*set.files.statistics);
        out << ", lines bought " << stats.linesBought << ", stages finished " << stats.rocketStages.size();
    }
    return out.str();
}

// A game in its third run: investors on every line, two launches behind
// it, a quest under way, achievements earned.
void SeedThirdRun(const std::filesystem::path& dir) {
    GameState state;
    SaveManager::CompleteState(state);
    for (auto& line : *state.catwalkStates) line->prestige = LargeNumber(167.0);
    state.rocketStageCount = 2;
    state.playerMoney.SetValue(LargeNumber(1.0, 4));
    state.questState = std::make_unique<QuestState>();
    state.questState->questType = QuestType::collect_coins_100x;
    state.questState->currentAmount = 3;
    state.file_updated_time = 1'700'000'000;
    std::ofstream(dir / "saves") << StringCipher::Encrypt(SaveDocument::Write(state), kPhrase) << '\n';
    LaunchRecord launches;
    launches.launches = 2;
    launches.runSeconds = {3600, 1800};
    launches.runStartedAt = 1'700'000'000 - 600;
    std::ofstream(dir / std::string(LaunchRecord::kFileName)) << launches.ToJson();
    AchievementRecord achievements;
    achievements.earned = {{"first_hands", 1'699'990'000}, {"crew", 1'699'995'000}};
    achievements.questsCompleted = 4;
    std::ofstream(dir / std::string(AchievementRecord::kFileName)) << achievements.ToJson();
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
    // The whole set the folder holds, out of its envelope.
    std::string RemoteSet() const {
        const StringCipher::DecryptResult plain = StringCipher::Decrypt(RemoteText(), kPhrase);
        EXPECT_TRUE(plain.ok) << "the folder's text is enciphered as the save is: " << plain.error;
        return plain.text;
    }
    test::TempDir desk;
    test::TempDir laptop;
};

TEST_F(GameRoundTripTest, AFactoryGoesToAnotherMachineAndBackAsItWas) {
    SeedThirdRun(desk.Path());
    std::string pushed;
    {
        GameDevice device(desk.Path(), "desk", server->FolderUrl());
        // Past the tutorial's first phase the records are written too.
        PrefsHelper::SaveTutorPhaseFinished(1);
        device.PlayOn(3.0);
        ASSERT_EQ(device.Game().Shop().UnlockLine(*device.Game().Lines().FindGenerator(0)), PurchaseResult::Bought);
        PlayAndPush(device, LargeNumber(4.5, 3));
        EXPECT_EQ(Factory(device.LocalSet()), Factory(RemoteSet()));
    }
    pushed = RemoteSet();
    // The seeded run with what was played on it, not a fresh game's.
    for (const char* part : {"run 3, investors 167, cash ", "launches 2 in 3600s 1800s", "earned first_hands crew "})
        EXPECT_NE(Factory(pushed).find(part), std::string::npos) << part << " in " << Factory(pushed);
    {
        GameDevice device(laptop.Path(), "laptop", server->FolderUrl());
        // A machine with a game of its own is asked first.
        ASSERT_TRUE(device.Sync().Conflict()) << device.Sync().StatusLine();
        EXPECT_EQ(device.Sync().Conflict()->remote.device, "desk");
        device.Sync().TakeRemote();
        device.Settle();
        ASSERT_EQ(device.Sync().LastError(), "");
        EXPECT_EQ(Factory(device.LocalSet()), Factory(pushed));
        EXPECT_TRUE((*device.Game().State().catwalkStates)[0]->is_active);
        EXPECT_EQ(device.Game().Launches().Preview().run, 3);
        EXPECT_EQ(device.Game().Launches().Investors(), LargeNumber(167.0));
        EXPECT_TRUE(device.Game().Achievements().Rules().Record().Has("crew"));
    }
    {
        // The laptop again later, played this time.
        GameDevice device(laptop.Path(), "laptop", server->FolderUrl());
        EXPECT_FALSE(device.Sync().Conflict());
        device.PlayOn(3.0);
        PlayAndPush(device, LargeNumber(9.0, 6));
    }
    pushed = RemoteSet();

    // The desk did nothing since: it takes the laptop's factory unasked.
    GameDevice device(desk.Path(), "desk", server->FolderUrl());
    EXPECT_FALSE(device.Sync().Conflict());
    ASSERT_EQ(device.Sync().LastError(), "");
    EXPECT_EQ(Factory(device.LocalSet()), Factory(pushed));
    EXPECT_NE(Factory(pushed).find("cash " + Utils::LNToString(LargeNumber(9.0, 6), 2) + ","), std::string::npos)
        << Factory(pushed);
    EXPECT_TRUE((*device.Game().State().catwalkStates)[0]->is_active);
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
