#include "control/extras/StatisticsTracker.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/LocalStorageHelper.h"
#include "state/PorterState.h"
#include "state/PrefsHelper.h"

namespace rf {

namespace {

constexpr std::string_view kBackupSuffix = ".bak";

}  // namespace

int StatisticsTracker::OwnedLines(const GameState& state) {
    if (!state.catwalkStates) return 0;
    return static_cast<int>(std::count_if(state.catwalkStates->begin(), state.catwalkStates->end(),
                                          [](const auto& line) { return line && line->is_active; }));
}

// Line managers, the lift's, and the delivery men's (hired for all at once).
int StatisticsTracker::Managers(const GameState& state) {
    int n = 0;
    if (state.catwalkStates)
        for (const auto& line : *state.catwalkStates) n += line && line->is_active && line->is_auto ? 1 : 0;
    if (state.porterState && state.porterState->is_auto) ++n;
    if (state.deliveryManStates && !state.deliveryManStates->empty() && state.deliveryManStates->front() &&
        state.deliveryManStates->front()->is_auto)
        ++n;
    return n;
}

StatisticsTracker::StatisticsTracker(LocalStorageHelper& storage, std::string path)
    : _storage(storage), _path(std::move(path)), _self(std::make_shared<StatisticsTracker*>(this)) {}

StatisticsTracker::~StatisticsTracker() {
    *_self = nullptr;
}

void StatisticsTracker::Start(GameState& state, int rocketStages) {
    // A reload: what was counted is written before the file is read again.
    Save();
    _stats = {};
    _loaded = false;
    _state = &state;
    _rocketStages = rocketStages;
    // The last values are the baseline for Poll; the seeds stay fixed for Loaded. _lastSpecial and
    // _lastVideos are left alone because they follow session counts, not the state of one game.
    _lastLines = _seedLines = OwnedLines(state);
    _lastManagers = _seedManagers = Managers(state);
    _lastStages = _seedStages = FinishedStages();
    Read(false);
}

void StatisticsTracker::Read(bool backup) {
    // Only the read of the latest start counts.
    const uint64_t generation = ++_generation;
    std::weak_ptr<StatisticsTracker*> self = _self;
    const std::string path = backup ? _path + std::string(kBackupSuffix) : _path;
    _storage.ReadFileAsync(path, [self, generation, backup](const FileReadResult& read) {
        // Each Read raises _generation, so an answer belonging to an earlier Start no longer
        // matches and is dropped instead of being merged into the new game's record.
        if (auto owner = self.lock(); owner && *owner && (*owner)->_generation == generation)
            (*owner)->OnRead(read, backup);
    });
}

int StatisticsTracker::FinishedStages() const {
    if (_state == nullptr) return 0;
    // The stage being built is the count finished; -1 once all are.
    const int building = _state->rocketStageCount;
    // With 10 stages, building 3 means 3 finished and -1 means 10.
    return building < 0 ? _rocketStages : std::min(building, _rocketStages);
}

void StatisticsTracker::OnRead(const FileReadResult& read, bool backup) {
    if (read.status == FileReadResult::Status::Unavailable) {
        // Never loaded, so never written: the file out of reach stays whole.
        Log::Warning("statistics: " + read.error + "; they are not kept this time");
        return;
    }
    if (read.status == FileReadResult::Status::Ok) {
        try {
            Loaded(GameStatistics::FromJson(read.text), false);
            return;
        } catch (const std::exception& e) {
            Log::Warning(std::string(e.what()) + " in '" + (backup ? _path + std::string(kBackupSuffix) : _path) + "'");
        }
    } else if (read.status == FileReadResult::Status::Error) {
        Log::Warning("statistics: " + read.error);
    }
    const bool damaged = read.status != FileReadResult::Status::Missing;
    if (!backup) {
        if (damaged) {
            const std::string aside = _path + ".damaged-" + std::to_string(Clock::UnixNow());
            _storage.MoveAside(_path, aside, [](const FileWriteResult&) {});
        }
        Read(true);
        return;
    }
    Loaded(GameStatistics{}, true);
}

void StatisticsTracker::Loaded(GameStatistics loaded, bool fresh) {
    if (fresh && _state != nullptr) {
        // A game older than its record: what it already holds counts.
        loaded.linesBought = _seedLines;
        loaded.managersHired = _seedManagers;
        // When these stages were finished is not known here, so 0 stands where Poll stores the
        // clock.
        for (int s = 1; s <= _seedStages; ++s) loaded.rocketStages.push_back({s, 0});
    }
    // What was counted while the file was read comes on top.
    const GameStatistics& early = _stats;
    loaded.totalEarned = loaded.totalEarned + early.totalEarned;
    loaded.earnedAway = loaded.earnedAway + early.earnedAway;
    loaded.secondsPlayed += early.secondsPlayed;
    loaded.bestIncomePerSecond = std::max(loaded.bestIncomePerSecond, early.bestIncomePerSecond);
    loaded.linesBought += early.linesBought;
    loaded.managersHired += early.managersHired;
    for (const auto& stage : early.rocketStages) loaded.rocketStages.push_back(stage);
    loaded.specialUnitsTaken += early.specialUnitsTaken;
    loaded.videosWatched += early.videosWatched;
    // Replaces _stats only now, because early refers to it until here.
    _stats = std::move(loaded);
    _loaded = true;
    // Set even if nothing was counted meanwhile, so a record made new gets its file on the next
    // save.
    _dirty = true;
}

void StatisticsTracker::AddEarned(const LargeNumber& amount) {
    _stats.totalEarned = LargeNumber::AddNonAlloc(_stats.totalEarned, _stats.totalEarned, amount);
    _dirty = true;
}

void StatisticsTracker::AddEarnedAway(const LargeNumber& amount) {
    _stats.earnedAway = LargeNumber::AddNonAlloc(_stats.earnedAway, _stats.earnedAway, amount);
    _dirty = true;
}

void StatisticsTracker::Update(double deltaSeconds, const LargeNumber& incomePerSecond, int specialTaken,
                               int videosWatched) {
    if (_state == nullptr || !(deltaSeconds > 0.0)) return;
    _stats.secondsPlayed += deltaSeconds;
    if (incomePerSecond > _stats.bestIncomePerSecond) _stats.bestIncomePerSecond = incomePerSecond;
    // Only increases count, so a session count that starts over takes nothing away: from 5 to 2
    // adds 0, then from 2 to 3 adds 1.
    _stats.specialUnitsTaken += std::max(0, specialTaken - _lastSpecial);
    _stats.videosWatched += std::max(0, videosWatched - _lastVideos);
    _lastSpecial = specialTaken;
    _lastVideos = videosWatched;
    _dirty = true;

    _sinceWrite += deltaSeconds;
    _sincePoll += deltaSeconds;
    if (_sincePoll >= 1.0) {
        // Set to zero rather than reduced by one, so a long frame leads to a single poll.
        _sincePoll = 0.0;
        Poll();
    }
}

void StatisticsTracker::Poll() {
    const int lines = OwnedLines(*_state);
    const int managers = Managers(*_state);
    const int stages = FinishedStages();
    _stats.linesBought += std::max(0, lines - _lastLines);
    _stats.managersHired += std::max(0, managers - _lastManagers);
    // Going from 2 to 4 between polls records stages 3 and 4, each with the time of this poll. A
    // lower count than before records nothing.
    for (int s = _lastStages + 1; s <= stages; ++s) _stats.rocketStages.push_back({s, Clock::UnixNow()});
    _lastLines = lines;
    _lastManagers = managers;
    // A new rocket starts the stages again.
    _lastStages = stages;
}

void StatisticsTracker::SaveWithGame() {
    // Measured in the time passed to Update. _sinceWrite starts at the limit, so the first save of
    // the game need not wait a minute.
    if (_sinceWrite >= kSaveWithGameSeconds) Save();
}

void StatisticsTracker::Save() {
    // Until the file is read, writing would replace the record with a part.
    if (!_loaded || !_dirty) return;
    // Before the tutorial's first phase ends nothing of the player's is kept;
    // the first write then comes with the game's saves, a minute on.
    if (PrefsHelper::GetTutorPhase() == 0) {
        _sinceWrite = 0.0;
        return;
    }
    _dirty = false;
    _sinceWrite = 0.0;
    // The record is copied; its text is made on the saving worker, off the frame.
    _storage.WriteMadeString(
        _path, [stats = _stats] { return stats.ToJson(); }, {}, _path + std::string(kBackupSuffix));
}

}  // namespace rf
