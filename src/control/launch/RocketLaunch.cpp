#include "control/launch/RocketLaunch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "control/GameController.h"
#include "control/launch/Boardroom.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "numbers/Utils.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/ProgressSet.h"
#include "state/QuestState.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"

namespace rf {

namespace {

constexpr const char* kBackupSuffix = ".bak";

// The quest a new run starts at: its first line, as a new factory needs.
constexpr QuestType kFirstQuestOfARun = QuestType::produce_rolls_3x;

bool TryRead(const std::string& path, LaunchRecord& out, std::string& why) {
    const FileReadResult read = LocalStorageHelper::ReadText(path, {}, ReadLimits::kSideFile);
    if (read.status == FileReadResult::Status::Missing) return false;
    // Out of reach is not damaged: the run count must not start again.
    if (read.status == FileReadResult::Status::Unavailable) throw ProgressSet::Unavailable(read.error);
    if (read.status == FileReadResult::Status::Ok) {
        try {
            out = LaunchRecord::FromJson(read.text);
            return true;
        } catch (const std::exception& e) {
            why = std::string(e.what()) + " in '" + path + "'";
        }
    } else {
        why = "launches: '" + path + "' could not be read" + (read.error.empty() ? "" : ": " + read.error);
    }
    return false;
}

}  // namespace

RocketLaunch::RocketLaunch(PlayerData& playerData, SaveManager& saves, LaunchRecord record, std::string path)
    : _playerData(playerData), _saves(saves), _record(std::move(record)), _path(std::move(path)) {}

RocketLaunch::~RocketLaunch() {
    Save();
}

LaunchRecord RocketLaunch::ReadRecord(const std::string& path, int64_t now, std::string* warning) {
    LaunchRecord record;
    std::string why;
    if (TryRead(path, record, why)) return record;
    if (!why.empty()) {
        // Out of the way, so the next write does not make it the backup.
        std::error_code ec;
        std::filesystem::rename(path, path + ".damaged-" + std::to_string(now), ec);
        std::string backupWhy;
        if (TryRead(path + kBackupSuffix, record, backupWhy)) {
            if (warning != nullptr) *warning = why + "; its backup is used";
            return record;
        }
        if (warning != nullptr) *warning = why + "; the launches start again (the investors are kept by the save)";
    }
    record = {};
    record.runStartedAt = now;
    record.runPlayedSeconds = 0.0;
    return record;
}

void RocketLaunch::Update(double deltaSeconds) {
    _sinceWrite += deltaSeconds;
    if (!(deltaSeconds > 0.0) || !_record.runPlayedSeconds) return;
    *_record.runPlayedSeconds += deltaSeconds;
    _dirty = true;
}

void RocketLaunch::ScaleRocket(std::vector<GameSettings>& settings, int launches) {
    for (GameSettings& game : settings) {
        // As a power of ten, so many launches stay in range (growth^launches
        // is beyond a double after a few hundred).
        const double log10 = std::log10(game.launch.rocketGrowth) * launches;
        const auto magnitude = static_cast<int32_t>(std::floor(log10 / 3.0));
        const LargeNumber scale = LargeNumber::Fix(std::pow(10.0, log10 - 3.0 * magnitude), magnitude);
        for (LargeNumber& target : game.rocketStagesMilestones) target = target * scale;
    }
}

LargeNumber RocketLaunch::InvestorsFor(const LargeNumber& earned, const GameSettings& settings) {
    // The logarithm below needs a positive amount.
    if (!(earned > LargeNumber{})) return {};
    // In decimal logarithms, so any amount is in range.
    const double log10 = std::log10(earned.coefficient) + 3.0 * earned.magnitude;
    // This is factor * earned^root in logarithms. With a root of 0.5 and a factor of 2, earnings
    // of 1e12 give 6 + 0.301 = 6.301, which is 2,000,000 investors.
    const double result = settings.launch.investorsRoot * log10 + std::log10(settings.launch.investorsFactor);
    // Below 1e15 the count is rounded down to a whole number. The small addition keeps a power
    // that lands just under an integer, such as 9.9999999999, from losing one.
    if (result < 15.0) return LargeNumber(std::floor(std::pow(10.0, result) + 1e-9));
    // Larger results are split into a coefficient and groups of three digits: 16.5 gives magnitude
    // 5 and a coefficient of 10^1.5, about 31.6.
    const auto magnitude = static_cast<int32_t>(std::floor(result / 3.0));
    return LargeNumber::Fix(std::pow(10.0, result - 3.0 * magnitude), magnitude);
}

LargeNumber RocketLaunch::Investors() const {
    const GameState* state = _playerData.GetCurrentState();
    if (state == nullptr || !state->catwalkStates || state->catwalkStates->empty()) return {};
    // Every line holds them; a line bought after them shows none of its own.
    LargeNumber most;
    for (const auto& line : *state->catwalkStates)
        if (line && line->prestige > most) most = line->prestige;
    return most;
}

bool RocketLaunch::CanLaunch() const {
    const GameState* state = _playerData.GetCurrentState();
    // Launch dereferences both pointers on the strength of this check. A stage count of -1 opens
    // the launch, and the new run's 0 closes it again.
    return state != nullptr && _playerData.GetCurrentGameSettings() != nullptr && state->rocketStageCount == -1;
}

LaunchPreview RocketLaunch::Preview() const {
    LaunchPreview p;
    p.run = _record.Run();
    p.nextRun = p.run + 1;
    p.investors = Investors();
    p.runEarned = _record.runEarned;
    // The rocket's progress is income of this run too: a game older than its
    // record (or whose record was lost) still earns for its rocket.
    if (const GameState* state = _playerData.GetCurrentState())
        p.runEarned = std::max(p.runEarned, state->buildRocketProgress.Value());
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (settings == nullptr) return p;
    p.earned = InvestorsFor(p.runEarned, *settings);
    const auto factor = [settings](const LargeNumber& investors) {
        return LargeNumber(1.0) + investors * settings->prestigeCoef;
    };
    p.factor = factor(p.investors);
    p.factorAfter = factor(p.investors + p.earned);
    return p;
}

RunSummary RocketLaunch::LastRun() const {
    RunSummary s;
    if (_record.launches <= 0 || _record.runSeconds.empty()) return s;
    s.run = _record.launches;
    s.seconds = _record.runSeconds.back();
    s.earned = _record.lastRunEarned;
    s.investors = _record.lastRunInvestors;
    s.factor = Preview().factor;
    s.quickestSeconds = _record.BestSeconds();
    s.quickest = s.seconds == s.quickestSeconds;
    return s;
}

void RocketLaunch::AddEarned(const LargeNumber& amount) {
    if (!(amount > LargeNumber{})) return;
    _record.runEarned = LargeNumber::AddNonAlloc(_record.runEarned, _record.runEarned, amount);
    _dirty = true;
}

void RocketLaunch::SaveWithGame() {
    if (_sinceWrite >= kSaveSeconds) Save();
}

void RocketLaunch::Save() {
    if (_dirty) Write();
}

void RocketLaunch::Write() {
    _dirty = false;
    _sinceWrite = 0.0;
    // The record is copied; its text is made on the saving worker, off the frame.
    _saves.Controller().Storage().WriteMadeString(
        _path, [record = _record] { return record.ToJson(); }, {}, _path + kBackupSuffix);
}

void RocketLaunch::RaiseBoardroom(std::size_t index) {
    _record.boardroom.at(index) += 1;
    _dirty = true;
    Write();
}

bool RocketLaunch::Launch(GameController& controller) {
    if (!CanLaunch()) return false;
    GameState& current = *_playerData.GetCurrentState();
    GameSettings& settings = *_playerData.GetCurrentGameSettings();
    const LaunchPreview preview = Preview();
    const LargeNumber investors = preview.investors + preview.earned;

    // The new run is the game's own document, so what is not named here (the
    // timed boosters, the game's key) carries over as saved.
    LoadResult copy = SaveDocument::Read(SaveDocument::Write(current));
    if (!copy.Ok()) throw std::logic_error("launch: the game's own document was refused: " + copy.error);
    GameState& next = *copy.state;
    next.catwalkStates.reset();
    next.porterState.reset();
    next.deliveryManStates.reset();
    next.DeliveryState.reset();
    next.playerMoney.SetValue(LargeNumber{});
    next.buildRocketProgress.SetValue(LargeNumber{});
    next.rocketStageCount = 0;
    next.lineUpgradeCounter = next.liftUpgradeCounter = next.shopUpgradeCounter = 0;
    auto quest = std::make_unique<QuestState>();
    quest->questType = kFirstQuestOfARun;
    const auto index = static_cast<std::size_t>(kFirstQuestOfARun);
    quest->targetAmount = index < settings.questsTargets.size() ? settings.questsTargets[index] : 1;
    next.questState = std::move(quest);
    // The lines, the lift, the delivery men, the warehouse and the starting
    // cash of a new game.
    SaveManager::CompleteState(next);
    for (auto& line : *next.catwalkStates) line->prestige = investors;

    const int64_t now = Clock::UnixNow();
    _record.launches += 1;
    // The boardroom's head start for the lift (the record counts this launch).
    next.porterState->porterLevel = Boardroom::LiftStartLevel(settings, _record);
    // And for the lines: the first ones stand bought, a worker on each.
    const int startLines = Boardroom::StartLines(settings, _record);
    for (auto& line : *next.catwalkStates) {
        if (line->id >= startLines) continue;
        line->is_active = true;
        line->levelCount = std::max(line->levelCount, 1);
    }
    if (startLines >= 2) next.secondLineUnlocked = 1;
    // Timed as the statistics' time played; a record from before that was
    // kept has only the Unix clock.
    int64_t runSeconds = 0;
    if (_record.runPlayedSeconds)
        runSeconds = static_cast<int64_t>(std::llround(*_record.runPlayedSeconds));
    else if (_record.runStartedAt > 0)
        runSeconds = std::max<int64_t>(0, now - _record.runStartedAt);
    _record.runSeconds.push_back(runSeconds);
    _record.runStartedAt = now;
    _record.runPlayedSeconds = 0.0;
    _record.lastRunEarned = preview.runEarned;
    _record.lastRunInvestors = preview.earned;
    _record.runEarned = LargeNumber{};
    Log::Info("rocket launched: run " + std::to_string(_record.launches) + " took " +
              std::to_string(_record.runSeconds.back()) + " s; investors " + Utils::LNToString(investors, 2));

    // The save first: it holds the investors; the record only counts.
    _saves.SaveCurrentData(next, nullptr);
    _dirty = true;
    Write();
    // Built in place: the next run opens behind its summary, not on the
    // loading screen.
    controller.Reload(GameController::ReloadKind::NextRun);
    return true;
}

}  // namespace rf
