// One save and one load of a late 31-line game the shipped settings accept:
// the save's main-thread share (the snapshot) and its worker's share (the
// document and the cipher); the load's main-thread share (decipher, parse,
// check, validate); and a whole load through the player data up to its
// data-ready flag, the file read on the worker included. A row whose game is
// refused stops with an error instead of timing something else.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "settings/GameSettings.h"
#include "settings/SettingsLoader.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/SaveRepair.h"
#include "state/SaveSnapshot.h"
#include "state/StringCipher.h"

namespace {

constexpr const char* kPass = "Bench-Phrase1";
constexpr int32_t kSavedAt = 1'700'000'000;

const rf::GameSettings& ShippedSettings() {
    static const rf::GameSettings settings =
        rf::SettingsLoader::LoadFile(rf::SettingsLoader::DefaultSettingsFile()).games.front();
    return settings;
}

// Every line bought and managed, the lift and six delivery men (or as many
// as the settings allow) at high levels, deep in the rocket stages.
std::unique_ptr<rf::GameState> FullGame() {
    const rf::SaveLimits limits = rf::SaveLimits::For(&ShippedSettings());
    auto g = std::make_unique<rf::GameState>();
    rf::SaveManager::CompleteState(*g);
    g->playerMoney.SetValue(rf::LargeNumber::Raw(123.456, 12));
    for (auto& l : *g->catwalkStates) {
        l->is_active = true;
        l->is_auto = true;
        l->levelCount = std::min(200 + l->id, limits.lineLevel);
        l->catwalkMoney.SetValue(rf::LargeNumber::Raw(1.5 + l->id, 10));
        l->prestige = rf::LargeNumber::Raw(2.0, 1);
    }
    g->porterState->porterLevel = std::min(800, limits.carrierLevel);
    g->porterState->is_auto = true;
    while (g->deliveryManStates->size() < std::min<std::size_t>(6, limits.deliveryMen)) {
        g->CreateNewDeliveryManState();
    }
    g->questState = std::make_unique<rf::QuestState>();
    g->questState->questType = rf::QuestType::build_rocket_stage_3;
    g->file_updated_time = kSavedAt;
    return g;
}

std::string FullGameFile() {
    return rf::StringCipher::Encrypt(rf::SaveDocument::Write(*FullGame()), kPass);
}

// The save tick's share on the main thread: the numbers copied into the
// snapshot kept from the last save.
void BM_SaveSnapshot(benchmark::State& state) {
    auto g = FullGame();
    rf::SaveSnapshot snapshot;
    snapshot.Take(*g);
    for (auto _ : state) {
        snapshot.Take(*g);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_SaveSnapshot)->Unit(benchmark::kMicrosecond);

// The saving worker's share before the file write: document and cipher.
void BM_SaveOnWorker(benchmark::State& state) {
    const rf::SaveSnapshot snapshot = rf::SaveSnapshot::Of(*FullGame());
    for (auto _ : state) {
        std::string text = rf::StringCipher::Encrypt(rf::SaveDocument::Write(snapshot), kPass);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveOnWorker)->Unit(benchmark::kMillisecond);

void BM_LoadMainThread(benchmark::State& state) {
    const std::string text = FullGameFile();
    rf::GameSettings settings = ShippedSettings();
    for (auto _ : state) {
        rf::DecodedSave d = rf::LocalSaveController::Decode(text, kPass, kSavedAt + 100, &settings);
        if (d.status != rf::DecodedSave::Status::Ok) {
            state.SkipWithError(("the save was refused: " + d.error).c_str());
            return;
        }
        rf::SaveManager::ValidateInfo(*d.state, settings);
        benchmark::DoNotOptimize(d.state);
    }
}
BENCHMARK(BM_LoadMainThread)->Unit(benchmark::kMillisecond);

void BM_LoadToDataReady(benchmark::State& state) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    std::string folder = (std::filesystem::temp_directory_path() / "rf-bench-XXXXXX").string();
    folder = ::mkdtemp(folder.data());
    std::ofstream(folder + "/saves") << FullGameFile() << '\n';
    rf::PreferenceStore prefs = rf::PreferenceStore::InMemory();
    rf::PrefsHelper::Install(&prefs);
    std::vector<rf::GameSettings> settings{ShippedSettings()};
    rf::Scheduler scheduler;
    for (auto _ : state) {
        rf::SaveManager manager(std::make_unique<rf::LocalSaveController>(kPass, folder, &scheduler));
        rf::PlayerData data(settings, manager);
        while (!data.IsDataReady().Value()) scheduler.Advance(1.0 / 60);
        // The game of the file, not a new one after a refused file.
        const rf::SaveLoadReport& report = manager.Controller().LastLoad();
        if (report.origin != rf::SaveLoadReport::Origin::SaveFile ||
            data.GetCurrentState()->catwalkStates->size() != 31) {
            state.SkipWithError(("the save was not loaded: " + report.reason).c_str());
            break;
        }
        benchmark::DoNotOptimize(data.GetCurrentState());
    }
    rf::PrefsHelper::Install(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadToDataReady)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
