/*
 * Builds the surroundings for tests that save and load games: scratch files, captured logs, sample
 * game states and a complete running game. A test usually writes a save or backup enciphered from
 * a sample state, starts a game on that folder, lets frames pass until loading or saving settles,
 * then deciphers the resulting file to inspect it. The fixture installs its clock and preferences
 * in process-wide hooks, so one fixture may live at a time. Games started from it work on its
 * folder and scheduler and must be destroyed before it.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"

namespace rf::test {

// Shared by SaveText's default, Start and DocumentIn, so a file written by one can be deciphered
// by the others. Pass SaveText another phrase to get a file the started game cannot decipher.
inline constexpr const char* kTestPassPhrase = "Test-Phrase13";

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer rather than a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-save-XXXXXX").string();
        _path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // Permissions come back first because entries of a folder that a test made read-only could
        // not be deleted. The error_code overload keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        ::chmod(_path.c_str(), 0755);
        std::filesystem::remove_all(_path, ec);
    }
    // Two copies would both delete the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

inline std::string ReadAll(const std::string& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

inline bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Names in `folder` that start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// Collects log lines while alive; the default sink comes back afterwards.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so the destructor must replace it before the lines
        // and mutex go away. The lock allows logging from several threads.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() {
        Log::SetSink([](LogLevel, std::string_view message) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    // Returns a copy taken under the lock, so callers can search it while other threads keep
    // logging.
    std::vector<Line> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    bool Contains(LogLevel level, const std::string& part) const {
        for (const auto& l : Lines())
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    bool AnyContains(const std::string& part) const {
        for (const auto& l : Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

// A completed new game, as validation makes it.
inline std::unique_ptr<GameState> NewGame() {
    auto g = std::make_unique<GameState>();
    SaveManager::CompleteState(*g);
    return g;
}

// A game well into play: cash, several lines, managers, two delivery men.
inline std::unique_ptr<GameState> PlayedGame(double cash = 1.5, int cashMagnitude = 2) {
    auto g = NewGame();
    g->playerMoney.SetValue(LargeNumber::Raw(cash, cashMagnitude));
    for (int i = 0; i < 31; ++i) {
        CatwalkState& l = *(*g->catwalkStates)[static_cast<std::size_t>(i)];
        l.is_active = i < 12;
        l.levelCount = i < 12 ? 40 - i : 0;
        l.is_auto = i < 6;
        l.catwalkMoney.SetValue(LargeNumber::Raw(12.5 + i, 1));
        l.lastSaveTime = 1'690'000'000;  // as validation leaves it
    }
    g->porterState->porterLevel = 23;
    g->porterState->is_auto = true;
    (*g->deliveryManStates)[0]->porterLevel = 17;
    g->CreateNewDeliveryManState();
    g->DeliveryState->warehousMoney.SetValue(LargeNumber::Raw(3.25, 1));
    g->questState = std::make_unique<QuestState>();
    g->questState->questType = QuestType::hire_lift_manager_1x;
    // Ten million below the fixture clock's starting value, so the save lies in the past when a
    // game loads it.
    g->file_updated_time = 1'690'000'000;
    return g;
}

// The save file text for `g` (without its line feed).
inline std::string SaveText(const GameState& g, const char* passPhrase = kTestPassPhrase) {
    // Encrypt draws a new salt and IV on each call, so two texts of the same state differ. Compare
    // deciphered documents, not file contents.
    return StringCipher::Encrypt(SaveDocument::Write(g), passPhrase);
}

// The fixed surroundings of the save pipeline: temp folder, fake clock,
// in-memory preferences, a scheduler driven by hand.
class SavePipelineFixture {
public:
    TempFolder dir;
    FakeClock clock{1'700'000'000};
    PreferenceStore prefs = PreferenceStore::InMemory();
    Scheduler scheduler;
    std::vector<GameSettings> settings{GameSettings{}};

    SavePipelineFixture() {
        PrefsHelper::Install(&prefs);
        Clock::Install(&clock);
        GlobalConstant::FreshStart = false;
    }
    ~SavePipelineFixture() {
        // Runs before the members are destroyed, so the hooks never point at a dead clock or
        // store. FreshStart is reset here and in the constructor, so a test that sets it does not
        // affect the next.
        PrefsHelper::Install(nullptr);
        Clock::Install(nullptr);
        GlobalConstant::FreshStart = false;
    }

    std::string Saves() const { return dir / "saves"; }
    std::string Backup() const { return dir / "saves.bak"; }
    void WriteSave(const GameState& g) { WriteAll(Saves(), SaveText(g) + "\n"); }
    void WriteBackup(const GameState& g) { WriteAll(Backup(), SaveText(g) + "\n"); }

    // One running game: its save manager and player data.
    struct Game {
        // Declared before the player data, which is built on it, so that on destruction the data
        // goes first.
        std::unique_ptr<SaveManager> manager;
        std::unique_ptr<PlayerData> data;
        GameState& State() const { return *data->GetCurrentState(); }
        LocalStorageHelper& Storage() const { return manager->Controller().Storage(); }
    };

    // Frames until `done` holds (bounded, so a hang fails instead of waiting).
    bool Frames(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds advances nothing.
        // The limit is 20000 frames, about 333 simulated seconds and at least 2 real ones; the
        // sleep gives background threads time to work.
        for (int i = 0; i < 20000; ++i) {
            if (done()) return true;
            scheduler.Advance(1.0 / 60);
            ::usleep(100);
        }
        return done();
    }

    Game Start(const IoFaultHook& fault = {}) {
        Game g;
        g.manager = std::make_unique<SaveManager>(
            std::make_unique<LocalSaveController>(kTestPassPhrase, dir.Path(), &scheduler));
        // Set before PlayerData exists, so that no file access it causes can slip past the hook.
        if (fault) g.manager->Controller().Storage().SetFaultHook(fault);
        g.data = std::make_unique<PlayerData>(settings, *g.manager);
        // Either outcome ends the wait, so a failed load returns promptly. The result of Frames is
        // dropped, so the test itself must check whether the data became ready.
        Frames([&] { return g.data->IsDataReady().Value() || !g.data->UnavailableReason().empty(); });
        return g;
    }

    void SaveAndWait(Game& g) {
        g.data->SaveCurrentData();
        // IsBusy is tested before the first frame, so this relies on the storage already being
        // busy when SaveCurrentData returns.
        Frames([&] { return !g.Storage().IsBusy(); });
    }

    // The document inside a save file, or "" when it does not decipher.
    static std::string DocumentIn(const std::string& path) {
        std::string text = ReadAll(path);
        // Removes the single line feed that WriteSave and WriteBackup append. A missing file reads
        // as empty, fails to decipher and so also gives "".
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const auto r = StringCipher::Decrypt(text, kTestPassPhrase);
        return r.ok ? r.text : std::string();
    }
};

}  // namespace rf::test
