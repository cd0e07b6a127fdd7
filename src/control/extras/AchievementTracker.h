#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "progress/Achievements.h"
#include "state/AchievementRecord.h"

namespace rf {

class GameState;
class LocalStorageHelper;
struct GameStatistics;

// Runs the achievements over the game: their counts are read off the game,
// its statistics and its launches every frame, so one is earned on the frame
// its condition holds; the record lives beside the save
// (AchievementRecord::kFileName), written through the save's storage (atomic
// replace with a backup, on its worker) as soon as one is earned. Lives as
// long as the session, across its reloads.
class AchievementTracker {
public:
    // `table` must outlive this.
    AchievementTracker(const std::vector<AchievementSettings>& table, AchievementRecord record,
                       LocalStorageHelper& storage, std::string path);
    ~AchievementTracker();
    AchievementTracker(const AchievementTracker&) = delete;
    AchievementTracker& operator=(const AchievementTracker&) = delete;

    // The record in `path`; a damaged one is moved aside and its backup
    // used, else the record starts empty (`warning` says so). Throws
    // ProgressSet::Unavailable when the file is out of reach.
    static AchievementRecord ReadRecord(const std::string& path, int64_t now, std::string* warning);

    // The counts of the game of the moment (null: none is loaded).
    static void CountsOf(const GameState* state, const GameStatistics& stats, const AchievementRecord& record,
                         int launches, int boardroomLevels, AchievementCounts& out);

    // The lasting upgrades bought so far, for their achievements (none until
    // set).
    void SetBoardroomLevels(std::function<int()> levels) { _boardroomLevels = std::move(levels); }

    // A quest was finished.
    void CountQuest();
    // Once per frame.
    void Update(const GameState* state, const GameStatistics& stats, int launches, int64_t now);
    // Takes an imported record in place of the one held, which is not
    // written (the import writes the file).
    void Replace(AchievementRecord record);
    // Writes the record when anything is unwritten.
    void Save();

    const Achievements& Rules() const { return _rules; }
    const AchievementCounts& Counts() const { return _counts; }

private:
    Achievements _rules;
    AchievementCounts _counts;
    LocalStorageHelper& _storage;
    std::string _path;
    std::function<int()> _boardroomLevels;
    bool _dirty = false;
    int _sinceTry = 0;
    static constexpr int kRetryFrames = 60;
};

}  // namespace rf
