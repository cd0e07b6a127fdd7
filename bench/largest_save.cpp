// Frames of the largest game the loader accepts (every level, count and
// factor at its limit, cash at the top): the cost of a frame stays bounded
// whatever save is loaded. Simulation only, no drawing. The lines' upgrade
// level stays 0: at its limit their income overflows to nothing and the
// carriers would have no work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "control/GameSession.h"
#include "engine/Log.h"
#include "settings/SettingsLoader.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/SaveRepair.h"
#include "state/StringCipher.h"

namespace {

constexpr const char* kPass = "Bench-Phrase1";
constexpr int64_t kStart = 1'700'000'000;

std::unique_ptr<rf::GameState> LargestGame(const rf::SaveLimits& limits) {
    auto g = std::make_unique<rf::GameState>();
    rf::SaveManager::CompleteState(*g);
    g->playerMoney.SetValue(rf::LargeNumber::Raw(999.0, rf::GameState::kMaxMagnitude));
    for (auto& l : *g->catwalkStates) {
        l->is_active = true;
        l->is_auto = true;
        l->levelCount = limits.lineLevel;
    }
    g->porterState->porterLevel = limits.carrierLevel;
    g->porterState->is_auto = true;
    while (g->deliveryManStates->size() < limits.deliveryMen) g->CreateNewDeliveryManState();
    for (auto& m : *g->deliveryManStates) {
        m->porterLevel = limits.carrierLevel;
        m->is_auto = true;
    }
    for (std::size_t i = 0; i < limits.boosters; ++i) {
        auto b = std::make_unique<rf::FiniteBooster>();
        b->id = static_cast<int32_t>(i);
        b->coof = limits.boosterFactor;
        b->duration = 1'000'000;
        b->startTime = kStart;
        g->finiteBoosters.push_back(std::move(b));
    }
    g->file_updated_time = static_cast<int32_t>(kStart);
    return g;
}

void BM_LargestAcceptedSaveFrame(benchmark::State& state) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    const rf::GameSettings settings =
        rf::SettingsLoader::LoadFile(rf::SettingsLoader::DefaultSettingsFile()).games.front();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rf-bench-largest-save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "saves") << rf::StringCipher::Encrypt(
                                        rf::SaveDocument::Write(*LargestGame(rf::SaveLimits::For(&settings))), kPass)
                                 << '\n';
    rf::GameSessionOptions options;
    options.dataDir = dir;
    options.passPhrase = kPass;
    options.startUnixTime = kStart + 60;
    {
        rf::GameSession game(options);
        if (game.Data().LoadedFromDamagedSave()) {
            state.SkipWithError("the largest save was refused");
            return;
        }
        for (int i = 0; i < 60; ++i) game.Frame();  // warm
        for (auto _ : state) game.Frame();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LargestAcceptedSaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
