// The economy without pictures: one frame of a factory with 30 automatic
// lines, the lift and 5 delivery men (lines, carriers, special rolls; no save
// tick), and the settlement of such a factory's time away (lines in one step,
// the lift, the delivery men, the boosters' share, the welcome back) for an
// hour, a day, 30 days and a year, with the carriers replayed step by step
// and with their repeating cycles counted. Also the first frame after
// loading a save a year old.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/GameController.h"
#include "control/GameSession.h"
#include "engine/Log.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"
#include "transport/DeliverySystem.h"
#include "transport/OfflineReplay.h"

namespace {

constexpr const char* kPass = "Bench-Phrase1";
constexpr int64_t kNow = 1'700'000'000;
constexpr float kFrame = 1.0f / 60.0f;

// 30 automatic lines, the lift and 5 delivery men with their managers, saved
// `secondsAway` before kNow. The lift limits the flow: the lines keep stock.
std::unique_ptr<rf::GameState> Factory(int secondsAway) {
    auto g = std::make_unique<rf::GameState>();
    rf::SaveManager::CompleteState(*g);
    const auto savedAt = static_cast<int32_t>(kNow - secondsAway);
    g->file_updated_time = savedAt;
    for (auto& line : *g->catwalkStates) {
        line->is_active = line->id < 30;
        line->is_auto = line->is_active;
        line->levelCount = line->is_active ? 25 : 0;
        line->lastSaveTime = savedAt;
    }
    g->porterState->porterLevel = 40;
    g->porterState->is_auto = true;
    rf::PorterState& man = *g->deliveryManStates->front();
    man.porterLevel = 60;
    man.is_auto = true;
    while (g->deliveryManStates->size() < 5) g->CreateNewDeliveryManState();
    return g;
}

// A folder with the factory's save, removed afterwards.
struct SavedFactory {
    std::filesystem::path dir;

    explicit SavedFactory(int secondsAway) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::ofstream(dir / "saves") << rf::StringCipher::Encrypt(rf::SaveDocument::Write(*Factory(secondsAway)), kPass)
                                     << '\n';
    }
    ~SavedFactory() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    rf::GameSessionOptions Options() const {
        rf::GameSessionOptions o;
        o.dataDir = dir;
        o.passPhrase = kPass;
        o.startUnixTime = kNow;
        return o;
    }
};

void Quiet() {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
}

void BM_EconomyFrame(benchmark::State& state) {
    Quiet();
    SavedFactory saved(0);
    rf::GameSession game(saved.Options());
    rf::GameController& controller = game.Controller();
    // Warm: the first frame wires the controller and the views settle.
    for (int i = 0; i < 600; ++i) controller.Update(kFrame);
    for (auto _ : state) {
        controller.Update(kFrame);
    }
}
BENCHMARK(BM_EconomyFrame)->Unit(benchmark::kMicrosecond);

// Settles `seconds` away as a return from the background does, over and
// over on the same factory.
void BM_Settlement(benchmark::State& state) {
    const auto replay = static_cast<rf::OfflineReplay>(state.range(0));
    const auto seconds = static_cast<int>(state.range(1));
    Quiet();
    SavedFactory saved(0);
    rf::GameSession game(saved.Options());
    game.Delivery().SetOfflineReplay(replay);
    game.Controller().Start();
    for (auto _ : state) {
        game.Lines().CalculateOfflineEarnings(seconds, static_cast<int>(kNow));
        state.PauseTiming();
        // The welcome-back offers open on the next frame.
        game.GetScheduler().Advance(0.0);
        state.ResumeTiming();
    }
    state.SetLabel(replay == rf::OfflineReplay::StepByStep ? "step by step" : "cycles counted");
}

void SettlementArgs(benchmark::internal::Benchmark* b) {
    for (const auto replay : {rf::OfflineReplay::StepByStep, rf::OfflineReplay::CountCycles}) {
        for (const int64_t seconds : {3600LL, 86400LL, 30LL * 86400, 365LL * 86400}) {
            b->Args({static_cast<int64_t>(replay), seconds});
        }
    }
    b->ArgNames({"replay", "seconds"});
}
BENCHMARK(BM_Settlement)->Apply(SettlementArgs)->Unit(benchmark::kMillisecond);

// The first frame after loading a save a year old: the controller wires
// itself and settles the year; then a normal frame for comparison.
void BM_FirstFrameAfterAYear(benchmark::State& state) {
    Quiet();
    SavedFactory saved(365 * 86400);
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<rf::GameSession>(saved.Options());
        state.ResumeTiming();
        game->Controller().Update(kFrame);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameAfterAYear)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
