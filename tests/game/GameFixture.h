#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessCatwalkPool.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "control/headless/HeadlessNotificationsManager.h"
#include "control/headless/RecordingNavigation.h"
#include "engine/Log.h"
#include "engine/TestTempDir.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf::testing {

inline constexpr const char* kGamePassPhrase = "Test-Phrase13";
inline constexpr int64_t kGameStart = 1'700'000'000;

// The whole game on the shipped settings, in a fresh folder, on a fake clock.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalConstant::ResetForTests();
        // The lines' development log ("Create catwalk 1") would bury the results.
        Log::SetSink([](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
    }
    void TearDown() override {
        game.reset();
        GlobalConstant::ResetForTests();
        Log::SetSink([](LogLevel, std::string_view message) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
    }

    GameSessionOptions Options() const {
        GameSessionOptions o;
        o.dataDir = dir.Path();
        o.passPhrase = kGamePassPhrase;
        o.startUnixTime = kGameStart;
        return o;
    }

    GameSession& Start() { return Start(Options()); }
    GameSession& Start(const GameSessionOptions& options) {
        game = std::make_unique<GameSession>(options);
        return *game;
    }

    GameState& State() { return game->State(); }
    MinerGenerator& Line(int id) { return *game->Lines().FindGenerator(id); }
    CatwalkState& LineState(int id) { return *(*State().catwalkStates)[static_cast<std::size_t>(id)]; }
    Porter& Lift() { return *game->Delivery().GetMainPorter(); }
    Porter& DeliveryMan(std::size_t i = 0) { return *game->Delivery().DeliveryManPorters().at(i); }
    const LargeNumber& Cash() { return State().Money(); }

    // Frames until `done` holds or `seconds` of game time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = game->GameTime() + seconds;
        while (!done()) {
            if (game->GameTime() >= end) return false;
            game->Frame();
        }
        return true;
    }

    // A new game with line 0 bought from the starting cash, one frame on
    // (when the next line's view with its unlock sign appears).
    void StartWithFirstLine() {
        Start();
        ASSERT_EQ(game->Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
        game->Frame();
    }

    // The game in a save file of this folder, deciphered and checked.
    std::unique_ptr<GameState> ReadSave() const {
        std::ifstream in(dir / "saves", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!text.empty() && text.back() == '\n') text.pop_back();
        DecodedSave decoded = LocalSaveController::Decode(text, kGamePassPhrase, kGameStart);
        return decoded.status == DecodedSave::Status::Ok ? std::move(decoded.state) : nullptr;
    }

    // Exports the progress into `folder` as the settings' button does.
    ExportOutcome Export(const std::filesystem::path& folder) {
        ExportOutcome got;
        bool done = false;
        game->Extras().ExportSave(folder, [&](const ExportOutcome& o) {
            got = o;
            done = true;
        });
        // The file is written on a thread of its own, in real time.
        for (int i = 0; i < 2000 && !done; ++i) {
            game->FlushFiles();
            game->Frame();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done);
        return got;
    }

    // Writes `state` as this folder's save file.
    void WriteSave(const GameState& state) const {
        std::ofstream(dir / "saves", std::ios::binary | std::ios::trunc)
            << StringCipher::Encrypt(SaveDocument::Write(state), kGamePassPhrase) << '\n';
    }

    TestTempDir dir;
    std::unique_ptr<GameSession> game;
};

}  // namespace rf::testing
