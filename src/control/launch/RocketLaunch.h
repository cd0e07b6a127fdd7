#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/Translate.h"
#include "numbers/LargeNumber.h"
#include "state/LaunchRecord.h"

namespace rf {

class GameController;
class GameState;
class LocalStorageHelper;
class PlayerData;
class SaveManager;
struct GameSettings;

// What a launch starts again: the new run has none of it.
// English, as the tool writes them; the launch popup shows them translated.
inline constexpr std::string_view kLaunchResets[] = {
    MsgC("launch reset", "lines").id,     MsgC("launch reset", "workers").id,  MsgC("launch reset", "elevator").id,
    MsgC("launch reset", "warehouse").id, MsgC("launch reset", "managers").id, MsgC("launch reset", "cash").id};

// What a launch would give, for the popup and the tool.
struct LaunchPreview {
    int32_t run = 1;      // the run being played
    int32_t nextRun = 2;  // the run the launch starts
    // What the launch starts again; the investors (and the launches) are kept.
    std::span<const std::string_view> resets = kLaunchResets;
    LargeNumber investors;  // held now
    LargeNumber earned;     // this launch adds
    // Amounts, not doubles: the investors of a late game make the factor
    // larger than any double.
    LargeNumber factor{1.0};       // income factor now
    LargeNumber factorAfter{1.0};  // and after the launch
    LargeNumber runEarned;         // cash earned over this run
};

// The run the last launch ended, as the next run's first screen sums it up.
struct RunSummary {
    int32_t run = 0;              // the run launched; 0 before the first launch
    int64_t seconds = 0;          // its time on the game's clock
    LargeNumber earned;           // cash earned over it
    LargeNumber investors;        // investors it brought
    LargeNumber factor{1.0};      // the income factor the next run starts with
    int64_t quickestSeconds = 0;  // the quickest run so far, this one included
    bool quickest = false;        // this run is the quickest so far
};

// Launching the finished rocket: the run's cash buys investors, and the
// factory starts again as a new game whose lines all carry them as their
// prestige, with the investor switched on, so every line's income is
// (1 + prestige x prestigeCoef) times its base income. The launches, the run
// times and the run's cash live in their own record beside the save, written
// through the save's storage (atomic replace with a backup, on its worker).
class RocketLaunch {
public:
    // `record`: as read at start (ReadRecord). `path`: its file.
    RocketLaunch(PlayerData& playerData, SaveManager& saves, LaunchRecord record, std::string path);
    ~RocketLaunch();
    RocketLaunch(const RocketLaunch&) = delete;
    RocketLaunch& operator=(const RocketLaunch&) = delete;

    // The record in `path` (its backup when it is damaged, which is moved
    // aside); a new one dated `now` when there is none. `warning`: what was
    // wrong, if anything.
    static LaunchRecord ReadRecord(const std::string& path, int64_t now, std::string* warning);
    // Every launch makes the rocket's stage targets rocketGrowth times
    // larger: freshly loaded settings get the record's launches.
    static void ScaleRocket(std::vector<GameSettings>& settings, int launches);
    // floor(investorsFactor x earned ^ investorsRoot).
    static LargeNumber InvestorsFor(const LargeNumber& earned, const GameSettings& settings);

    const LaunchRecord& Record() const { return _record; }
    // The investors the current game holds (its lines' prestige).
    LargeNumber Investors() const;
    // The rocket stands finished and the game is loaded.
    bool CanLaunch() const;
    LaunchPreview Preview() const;
    // The run the last launch ended (run 0 before the first).
    RunSummary LastRun() const;

    // Cash paid in, by the frame or offline.
    void AddEarned(const LargeNumber& amount);
    // Once a frame of play: the run's time on the game's clock.
    void Update(double deltaSeconds);
    // Writes the record along with a save of the game, at most once a
    // minute, so the frame path stays quiet.
    void SaveWithGame();
    // Writes the record now when it changed.
    void Save();
    // Takes an imported record, already written: nothing of the old one is
    // written after.
    void Replace(LaunchRecord record) {
        _record = std::move(record);
        _dirty = false;
    }

    // One more level of the boardroom's upgrade `index`, written now.
    void RaiseBoardroom(std::size_t index);

    // Saves the new game with the investors and the record, then has the
    // controller reload (the loading scene builds the new run). False when
    // the rocket is not finished.
    bool Launch(GameController& controller);

    static constexpr double kSaveSeconds = 60.0;

private:
    void Write();

    PlayerData& _playerData;
    SaveManager& _saves;
    LaunchRecord _record;
    std::string _path;
    bool _dirty = false;
    double _sinceWrite = 0.0;
};

}  // namespace rf
