/*
 * Turns the game's state, statistics and quest count into achievement counts, checks them against
 * the rules and writes the resulting record to disk. Loading comes first: ReadRecord yields the
 * record that the constructor takes. From then on Update recomputes the counts and runs the check,
 * while CountQuest feeds it between frames. Changes meet in one dirty flag, which Save consults,
 * so calling Save with nothing new costs no write.
 */
#include "control/extras/AchievementTracker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "control/extras/StatisticsTracker.h"
#include "engine/ReadLimits.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/GameStatistics.h"
#include "state/LocalStorageHelper.h"
#include "state/PorterState.h"
#include "state/PrefsHelper.h"
#include "state/ProgressSet.h"

namespace rf {

namespace {

// Reads `path` into `out`; false with `why` empty when it is missing.
bool TryRead(const std::string& path, AchievementRecord& out, std::string& why) {
    const FileReadResult read = LocalStorageHelper::ReadText(path, {}, ReadLimits::kSideFile);
    if (read.status == FileReadResult::Status::Missing) return false;
    // Out of reach is not damaged: what was earned must not start again.
    if (read.status == FileReadResult::Status::Unavailable) throw ProgressSet::Unavailable(read.error);
    // Any other failed status counts as damage: the filled `why` is what makes ReadRecord move the
    // file aside and try the backup.
    if (read.status != FileReadResult::Status::Ok) {
        why = "achievements: '" + path + "' could not be read" + (read.error.empty() ? "" : ": " + read.error);
        return false;
    }
    try {
        // A parse that throws leaves `out` untouched, so ReadRecord can pass the same record again
        // for the backup.
        out = AchievementRecord::FromJson(read.text);
        return true;
    } catch (const std::exception& e) {
        why = std::string(e.what()) + " in '" + path + "'";
        return false;
    }
}

}  // namespace

AchievementTracker::AchievementTracker(const std::vector<AchievementSettings>& table, AchievementRecord record,
                                       LocalStorageHelper& storage, std::string path)
    : _rules(table, std::move(record)), _storage(storage), _path(std::move(path)) {}

AchievementTracker::~AchievementTracker() {
    Save();
}

// An empty `why` after a failed read means there was no file, as on a first run: the record starts
// empty without a warning and the backup is not consulted.
AchievementRecord AchievementTracker::ReadRecord(const std::string& path, int64_t now, std::string* warning) {
    AchievementRecord record;
    std::string why;
    if (TryRead(path, record, why)) return record;
    if (why.empty()) return {};
    // Out of the way, so the next write does not make it the backup.
    std::error_code ec;
    // A failed rename lands in `ec` instead of throwing, and the backup is tried either way.
    std::filesystem::rename(path, path + ".damaged-" + std::to_string(now), ec);
    std::string backupWhy;
    if (TryRead(path + std::string(ProgressSet::kBackupSuffix), record, backupWhy)) {
        if (warning != nullptr) *warning = why + "; its backup is used";
        return record;
    }
    if (warning != nullptr) *warning = why + "; the achievements start again";
    return {};
}

// Without a game the four counts read from `state` are zero, while those from the statistics, the
// record and the arguments are still filled in.
void AchievementTracker::CountsOf(const GameState* state, const GameStatistics& stats, const AchievementRecord& record,
                                  int launches, int boardroomLevels, AchievementCounts& out) {
    int lines = 0;
    int workers = 0;
    int lift = 0;
    int warehouse = 0;
    if (state != nullptr) {
        lines = StatisticsTracker::OwnedLines(*state);
        // The best active line counts, not the sum: active lines at 5 and 12 beside an inactive
        // one at 20 give 12.
        if (state->catwalkStates)
            for (const auto& line : *state->catwalkStates)
                if (line && line->is_active) workers = std::max(workers, line->levelCount);
        if (state->porterState) lift = state->porterState->porterLevel;
        if (state->deliveryManStates && !state->deliveryManStates->empty() && state->deliveryManStates->front())
            warehouse = state->deliveryManStates->front()->porterLevel;
    }
    out[AchievementKind::lines_owned] = LargeNumber(lines);
    out[AchievementKind::line_workers] = LargeNumber(workers);
    out[AchievementKind::lift_level] = LargeNumber(lift);
    out[AchievementKind::warehouse_level] = LargeNumber(warehouse);
    out[AchievementKind::managers] = LargeNumber(stats.managersHired);
    out[AchievementKind::quests] = LargeNumber(record.questsCompleted);
    out[AchievementKind::rocket_stages] = LargeNumber(static_cast<double>(stats.rocketStages.size()));
    out[AchievementKind::launches] = LargeNumber(launches);
    out[AchievementKind::special_units] = LargeNumber(stats.specialUnitsTaken);
    out[AchievementKind::earned_away] = stats.earnedAway;
    out[AchievementKind::cash_earned] = stats.totalEarned;
    out[AchievementKind::boardroom_levels] = LargeNumber(boardroomLevels);
}

// `_sinceTry` advances only on frames with something unwritten and nothing newly earned. A
// finished quest alone is therefore written within 60 updates, an earned achievement at once.
void AchievementTracker::Update(const GameState* state, const GameStatistics& stats, int launches, int64_t now) {
    CountsOf(state, stats, _rules.Record(), launches, _boardroomLevels ? _boardroomLevels() : 0, _counts);
    const bool earned = _rules.Check(_counts, now) > 0;
    _dirty = _dirty || earned;
    // Held back (the tutorial's first phase) it is tried again now and then.
    if (_dirty && (earned || ++_sinceTry >= kRetryFrames)) {
        _sinceTry = 0;
        Save();
    }
}

// Clearing `_dirty` drops unwritten changes of the old record, so neither the next Update nor the
// destructor writes over the imported file on their account.
void AchievementTracker::Replace(AchievementRecord record) {
    const std::vector<AchievementSettings>& table = _rules.Table();
    _rules = Achievements(table, std::move(record));
    _dirty = false;
}

void AchievementTracker::CountQuest() {
    _rules.CountQuest();
    _dirty = true;
}

// The early return leaves `_dirty` set, which is what lets Update try again later.
void AchievementTracker::Save() {
    // Before the tutorial's first phase ends nothing of the player's is kept;
    // what was earned by then is written once it has.
    if (!_dirty || PrefsHelper::GetTutorPhase() == 0) return;
    _dirty = false;
    // The record is copied; its text is made on the saving worker, off the frame.
    _storage.WriteMadeString(
        _path, [record = _rules.Record()] { return record.ToJson(); }, {},
        _path + std::string(ProgressSet::kBackupSuffix));
}

}  // namespace rf
