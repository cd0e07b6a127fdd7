// The main thread's share of one save (document, cipher, text) and of one
// load (decipher, parse, check, validate), for a full 31-line game; plus a
// whole load through the player data up to its data-ready flag, file read
// on the worker included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"

namespace {

// Used both to encipher the test saves and to read them back, so the two sides have to agree.
constexpr const char* kPass = "Bench-Phrase1";

std::unique_ptr<rf::GameState> FullGame() {
    auto g = std::make_unique<rf::GameState>();
    // Has to come first: the lines and the porter state are dereferenced below.
    rf::SaveManager::CompleteState(*g);
    g->playerMoney.SetValue(rf::LargeNumber::Raw(123.456, 12));
    for (auto& l : *g->catwalkStates) {
        l->is_active = true;
        l->is_auto = true;
        l->levelCount = 200 + l->id;
        l->catwalkMoney.SetValue(rf::LargeNumber::Raw(1.5 + l->id, 10));
        l->prestige = rf::LargeNumber::Raw(2.0, 1);
    }
    g->porterState->porterLevel = 800;
    g->porterState->is_auto = true;
    // Five are added to those CompleteState has already made.
    for (int i = 0; i < 5; ++i) g->CreateNewDeliveryManState();
    g->questState = std::make_unique<rf::QuestState>();
    g->questState->questType = rf::QuestType::build_rocket_stage_3;
    g->file_updated_time = 1'700'000'000;
    return g;
}

void BM_SaveMainThread(benchmark::State& state) {
    auto g = FullGame();
    for (auto _ : state) {
        // Covers turning the state into a document and enciphering it. The line end is added as in
        // a save file, but nothing is written to disk.
        std::string text = rf::StringCipher::Encrypt(rf::SaveDocument::Write(*g), kPass);
        text.push_back('\n');
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveMainThread)->Unit(benchmark::kMillisecond);

void BM_LoadMainThread(benchmark::State& state) {
    const std::string text = rf::StringCipher::Encrypt(rf::SaveDocument::Write(*FullGame()), kPass);
    rf::GameSettings settings;
    for (auto _ : state) {
        // The time passed in is 100 seconds after the one FullGame stores, so the save lies
        // slightly in the past.
        rf::DecodedSave d = rf::LocalSaveController::Decode(text, kPass, 1'700'000'100, &settings);
        // Validation changes or checks the freshly decoded state, so each iteration decodes its
        // own.
        rf::SaveManager::ValidateInfo(*d.state, settings);
        benchmark::DoNotOptimize(d.state);
    }
}
BENCHMARK(BM_LoadMainThread)->Unit(benchmark::kMillisecond);

void BM_LoadToDataReady(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "rf-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
    // buffer.
    folder = ::mkdtemp(folder.data());
    // The temporary stream closes at the end of this statement, so the save is fully written
    // before the first load.
    std::ofstream(folder + "/saves") << rf::StringCipher::Encrypt(rf::SaveDocument::Write(*FullGame()), kPass) << '\n';
    rf::PreferenceStore prefs = rf::PreferenceStore::InMemory();
    // Installed before any player data exists, and kept in memory so the runs leave no preferences
    // on disk.
    rf::PrefsHelper::Install(&prefs);
    std::vector<rf::GameSettings> settings{rf::GameSettings{}};
    rf::Scheduler scheduler;
    for (auto _ : state) {
        // A new manager and new player data make each iteration load from the start. The manager
        // is declared first, so it outlives the data that was given it. The loop below keeps
        // advancing the scheduler until the data reports ready.
        rf::SaveManager manager(std::make_unique<rf::LocalSaveController>(kPass, folder, &scheduler));
        rf::PlayerData data(settings, manager);
        while (!data.IsDataReady().Value()) scheduler.Advance(1.0 / 60);
        benchmark::DoNotOptimize(data.GetCurrentState());
    }
    // Taken out before prefs goes out of scope, or the helper would be left with a dangling
    // pointer.
    rf::PrefsHelper::Install(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadToDataReady)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
