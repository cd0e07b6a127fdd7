// The frame whose 3-second tick saves the game, against the frame just before
// it, in a late factory on managers (30 lines, lift, warehouse, a booster):
// the simulation's frame only, no drawing. The saving worker is let finish
// between ticks, as the real frame rate lets it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/Log.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"

namespace {

// The benchmark's argument is cast straight to this type, so the order matters: 0 is SaveFrame, 1
// is FrameBefore.
enum class Timed { SaveFrame, FrameBefore };

// Buys through the shop as a player would and gives up at the first refused purchase, so a
// half-built factory is never timed. The cash is set once, up front, and has to cover every
// purchase.
bool BuildFactory(rf::GameSession& game) {
    game.State().playerMoney.SetValue(rf::LargeNumber(1.0, 40));
    for (const auto& line : game.Lines().GetGenerators()) {
        // A line that is already owned skips the unlock, but still gets its workers and manager.
        if (!line->IsOwned().Value() && game.Shop().UnlockLine(*line) != rf::PurchaseResult::Bought) return false;
        if (game.Shop().BuyWorkers(*line, rf::BuyAmount::Fifty) != rf::PurchaseResult::Bought) return false;
        if (game.Shop().HireLineManager(*line) != rf::PurchaseResult::Bought) return false;
        game.Frame();
    }
    if (game.Shop().HireLiftManager() != rf::PurchaseResult::Bought) return false;
    if (game.Shop().HireWarehouseManager() != rf::PurchaseResult::Bought) return false;
    game.Controller().AddBoosterToState(2.0f, 7200, false);
    return game.State().catwalkStates->size() >= 30;
}

// Both arguments play the same frames; they differ only in which duration is reported. Each
// iteration runs frame after frame until one saves.
void BM_SaveTickFrame(benchmark::State& state) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    const auto timed = static_cast<Timed>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / ("rf-bench-save-tick-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        rf::GameSessionOptions options;
        options.dataDir = dir;
        options.passPhrase = "Bench-Phrase1";
        options.startUnixTime = 1'700'000'000;
        rf::GameSession game(options);
        if (!BuildFactory(game)) {
            state.SkipWithError("could not build the managed factory");
            return;
        }
        // Warm-up; the flush then keeps its last save from running into the first timed frames.
        game.RunFor(10.0);
        game.FlushFiles();
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            double before = 0.0;
            for (int guard = 0;; ++guard) {
                // 600 frames are ten seconds at 60 a second, over three of the 3-second ticks.
                if (guard > 600) {
                    state.SkipWithError("no save within ten seconds");
                    return;
                }
                // Read before the frame, because a changed save time afterwards is the only sign
                // that this frame saved.
                const int32_t savedAt = game.State().file_updated_time;
                const auto start = Clock::now();
                game.Frame();
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                if (game.State().file_updated_time != savedAt) {
                    state.SetIterationTime(timed == Timed::SaveFrame ? seconds : before);
                    break;
                }
                // Reached only by frames that did not save, so at the save it holds the duration
                // of the frame just before.
                before = seconds;
            }
            // Outside the measured span: with manual time only the value set above counts.
            game.FlushFiles();
        }
    }
    // The session's scope has closed by now, so nothing of it still uses the folder.
    std::filesystem::remove_all(dir);
}
// Argument: 0 times the saving frame, 1 the frame before it.
BENCHMARK(BM_SaveTickFrame)
    ->ArgName("before")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
