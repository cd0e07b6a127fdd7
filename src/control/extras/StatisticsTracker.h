#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "state/GameStatistics.h"

namespace rf {

class GameState;
class LocalStorageHelper;
struct FileReadResult;

// Keeps the statistics of the game being played and their file beside the
// save, written through the save's own storage (atomic replace with a
// backup, on its worker). Counts that need no event (lines, managers, rocket
// stages) are read off the game once a second; a game older than its record
// is counted from what it holds when the file is first made. A damaged file
// is moved aside and its backup used, else the record starts again.
class StatisticsTracker {
public:
    StatisticsTracker(LocalStorageHelper& storage, std::string path);
    ~StatisticsTracker();
    StatisticsTracker(const StatisticsTracker&) = delete;
    StatisticsTracker& operator=(const StatisticsTracker&) = delete;

    // The game is ready: its record is read (completion on a later frame).
    // `rocketStages`: the stages of a rocket.
    void Start(GameState& state, int rocketStages);
    // Drops what is held without writing it (an import replaces the file);
    // the next Start reads the file again.
    void Forget() {
        _loaded = false;
        _dirty = false;
    }
    bool IsLoaded() const { return _loaded; }

    // Once per frame, with the cash's measured rate per second and the
    // session counts of special units taken and videos watched.
    void Update(double deltaSeconds, const LargeNumber& incomePerSecond, int specialTaken, int videosWatched);
    void AddEarned(const LargeNumber& amount);
    void AddEarnedAway(const LargeNumber& amount);

    const GameStatistics& Current() const { return _stats; }
    // The lines the game owns, and its managers: the lines', the lift's and
    // the delivery men's (hired for all at once).
    static int OwnedLines(const GameState& state);
    static int Managers(const GameState& state);
    // The current rocket's stages the record has counted: the last entries
    // of its stages (every launched rocket's come before them).
    int CountedStages() const { return _lastStages; }
    // Writes the record now when anything changed since the last write (on
    // the way out, going to the background, a reload).
    void Save();
    // Writes it along with a save of the game, at most once a minute: a crash
    // costs at most that much play time, and the frame path stays quiet.
    void SaveWithGame();
    static constexpr double kSaveWithGameSeconds = 60.0;

private:
    void Read(bool backup);
    void OnRead(const FileReadResult& read, bool backup);
    void Loaded(GameStatistics loaded, bool fresh);
    void Poll();
    int FinishedStages() const;

    LocalStorageHelper& _storage;
    std::string _path;
    GameState* _state = nullptr;
    GameStatistics _stats;
    bool _loaded = false;
    bool _dirty = false;
    double _sincePoll = 0.0;
    double _sinceWrite = kSaveWithGameSeconds;
    int _lastLines = 0;
    int _lastManagers = 0;
    int _lastStages = 0;
    int _rocketStages = 0;
    // What the game held when it started, for a record made new.
    int _seedLines = 0;
    int _seedManagers = 0;
    int _seedStages = 0;
    uint64_t _generation = 0;
    int _lastSpecial = 0;
    int _lastVideos = 0;
    // Callbacks of reads still running hold this, so they end with us.
    std::shared_ptr<StatisticsTracker*> _self;
};

}  // namespace rf
