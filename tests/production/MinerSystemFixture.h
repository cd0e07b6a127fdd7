#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "production/ICatwalkPresenter.h"
#include "production/MinerGenerator.h"
#include "production/MinerGeneratorFactory.h"
#include "production/MinerSystem.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"

namespace rf::test {

// A line view that records what the line system did to it.
class RecordingCatwalkView final : public ICatwalkPresenter {
public:
    explicit RecordingCatwalkView(int id) : _id(id) {}
    void SetGenerator(IMinerGenerator& bound) override { generator = &bound; }
    void SetPositionY(float y) override { positionY = y; }
    void SetUnlockAvailable() override { ++unlockOffers; }
    int GetCatwalkId() const override { return _id; }
    void Dispose() override { disposed = true; }

    IMinerGenerator* generator = nullptr;
    std::optional<float> positionY;
    int unlockOffers = 0;
    bool disposed = false;

private:
    int _id;
};

// Keeps every view it made, like a pool would.
class RecordingViewFactory final : public ICatwalkPresenterFactory {
public:
    ICatwalkPresenter* Create(CatwalkState& state) override {
        created.push_back(std::make_unique<RecordingCatwalkView>(state.id));
        return created.back().get();
    }
    std::vector<std::unique_ptr<RecordingCatwalkView>> created;
};

class CountingGeneratorFactory final : public IMinerGeneratorFactory {
public:
    std::unique_ptr<MinerGenerator> Create(GameSettings& gameSettings, MinerSettings& minerSettings) override {
        ++created;
        return _real.Create(gameSettings, minerSettings);
    }
    int created = 0;

private:
    MinerGeneratorFactory _real;
};

// Log lines collected from any thread while alive.
class LineLog {
public:
    LineLog() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(message)});
        });
    }
    ~LineLog() {
        Log::SetSink([](LogLevel, std::string_view message) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
    }
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    int Count(LogLevel level, const std::string& text) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& l : _lines) n += (l.level == level && l.text == text) ? 1 : 0;
        return n;
    }

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

// The line system over the real player data: a save file in a temporary
// folder (or none, for a new game), a fake clock, in-memory preferences and a
// scheduler driven by hand. Lines have round numbers: 2 s cycles earning 10
// with one worker, workers from 4 growing by 1.5, and milestones at 10 workers
// (2 rolls) and 25 workers (3 rolls).
class MinerSystemFixture : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1'700'000'000;
    static constexpr const char* kPassPhrase = "Line-System-Test";

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-lines-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Clock::Install(&clock);
        PrefsHelper::Install(&prefs);
        GlobalConstant::FreshStart = false;
        // Past the first tutorial phase, so saves are written.
        PrefsHelper::SaveTutorPhaseFinished(1);

        GameSettings game;
        game.baseMinerSettings.initialRevenue = LargeNumber(10.0);
        game.baseMinerSettings.baseGrowthRate = 1.1;
        game.baseMinerSettings.basePeriod = 2.0;
        game.baseMinerSettings.rigCostMultiplier = 1.5;
        game.baseMinerSettings.rigBaseCost = LargeNumber(4.0);
        game.milestones = {{10, 2.0, 2, 0}, {25, 3.0, 3, 0}};
        game.upgradeBaseNumber = 2;
        settings.push_back(std::move(game));
    }

    void TearDown() override {
        system.reset();
        if (saveManager) {
            Frames([&] { return !saveManager->Controller().Storage().IsBusy(); });
        }
        playerData.reset();
        saveManager.reset();
        Clock::Install(nullptr);
        PrefsHelper::Install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A completed new game, as validation makes it: lines 0 to 30, line 0
    // with one worker but not bought.
    static std::unique_ptr<GameState> NewGame() {
        auto g = std::make_unique<GameState>();
        SaveManager::CompleteState(*g);
        return g;
    }

    // A game last saved `secondsAgo` seconds ago.
    static std::unique_ptr<GameState> SavedGame(int secondsAgo) {
        auto g = NewGame();
        g->file_updated_time = static_cast<int32_t>(kNow - secondsAgo);
        return g;
    }

    static CatwalkState& LineState(GameState& g, int id) { return *(*g.catwalkStates)[static_cast<std::size_t>(id)]; }

    static void Buy(GameState& g, int id, bool automatic = false, int workers = 1) {
        CatwalkState& l = LineState(g, id);
        l.is_active = true;
        l.levelCount = workers;
        l.is_auto = automatic;
    }

    static void HireCarrierManagers(GameState& g) {
        g.porterState->is_auto = true;
        for (auto& man : *g.deliveryManStates) man->is_auto = true;
    }

    void WriteSave(const GameState& g) {
        std::ofstream(folder + "/saves", std::ios::binary | std::ios::trunc)
            << StringCipher::Encrypt(SaveDocument::Write(g), kPassPhrase) << "\n";
    }

    // Starts loading; the data-ready flag comes up on a later frame.
    void StartPlayerData() {
        saveManager =
            std::make_unique<SaveManager>(std::make_unique<LocalSaveController>(kPassPhrase, folder, &scheduler));
        playerData = std::make_unique<PlayerData>(settings, *saveManager);
    }

    MinerSystem& CreateSystem() {
        system = std::make_unique<MinerSystem>(*playerData, generatorFactory, viewFactory);
        return *system;
    }

    // Player data, then the line system waiting for it, then frames until
    // the data is ready.
    MinerSystem& Start() {
        StartPlayerData();
        CreateSystem().Construct();
        WaitForData();
        return *system;
    }

    void WaitForData() {
        EXPECT_TRUE(Frames([&] { return playerData->IsDataReady().Value(); }));
    }

    // Scheduler frames until `done` holds (bounded, so a hang fails).
    bool Frames(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            if (done()) return true;
            scheduler.Advance(1.0 / 60);
            ::usleep(100);
        }
        return done();
    }

    GameState& Game() const { return *playerData->GetCurrentState(); }
    MinerGenerator& Line(int id) const {
        MinerGenerator* g = system->FindGenerator(id);
        EXPECT_NE(g, nullptr) << "no line " << id;
        return *g;
    }

    std::vector<int> ViewIds() const {
        std::vector<int> ids;
        for (const ICatwalkPresenter* v : system->GetCatwalks()) ids.push_back(v->GetCatwalkId());
        return ids;
    }

    RecordingCatwalkView& View(std::size_t index) const {
        return *static_cast<RecordingCatwalkView*>(system->GetCatwalks().at(index));
    }

    FakeClock clock{kNow};
    PreferenceStore prefs = PreferenceStore::InMemory();
    Scheduler scheduler;
    std::string folder;
    std::vector<GameSettings> settings;
    RecordingViewFactory viewFactory;
    CountingGeneratorFactory generatorFactory;
    std::unique_ptr<SaveManager> saveManager;
    std::unique_ptr<PlayerData> playerData;
    std::unique_ptr<MinerSystem> system;
};

}  // namespace rf::test
