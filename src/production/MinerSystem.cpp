/*
 * Builds the production lines from the settings and saved states once the player data is ready,
 * then advances them and keeps their views in step. Construct waits for the data, CreateGenerators
 * builds the lines in one pass and settles the time away, and Update mines and then refreshes the
 * views. Generators are owned here, while views belong to the factory's pool and are handed back
 * through Dispose. _tapArmed runs parallel to _generators, so the two must grow and shrink
 * together. Payouts and worker changes raise needSave instead of saving directly.
 */
#include "production/MinerSystem.h"

#include <algorithm>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Streams.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/ISaveRequester.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"

namespace rf {

namespace {

// A single key for the roll factor, so a new milestone's factor replaces the one before instead of
// multiplying with it.
constexpr const char* kRollCoefKey = "roll_coef";
constexpr float kBaseEarningFraction = 1.1f;

}  // namespace

MinerSystem::MinerSystem(PlayerData& playerData, IMinerGeneratorFactory& minerFactory,
                         ICatwalkPresenterFactory& catwalkFactory)
    : _playerData(&playerData), _minerFactory(&minerFactory), _catwalkFactory(&catwalkFactory) {}

MinerSystem::~MinerSystem() {
    Dispose();
}

void MinerSystem::Construct() {
    if (_playerData == nullptr) {
        return;
    }
    _compDisposable += SubscribeWhenTrue(_playerData->IsDataReady(), [this] {
        // A reload raises the flag again; by then this scene is on its way out.
        if (!_built) {
            CreateGenerators();
        }
    });
}

void MinerSystem::CreateGenerators() {
    if (_built || _playerData == nullptr) {
        return;
    }
    GameState* state = _playerData->GetCurrentState();
    GameSettings* settings = _playerData->GetCurrentGameSettings();
    if (state == nullptr || settings == nullptr) {
        Log::Error(state == nullptr ? "MinerSystem: no current game state to build the lines from"
                                    : "MinerSystem: no game settings for the current game type");
        return;
    }
    // Set only after the checks, so a call that found no data can be repeated.
    _built = true;
    // The generators keep pointers to these records, so the list must be filled before the first
    // one is created.
    if (settings->minerSettings.size() < static_cast<std::size_t>(GameSettings::kLineCount)) {
        settings->GenerateMinerSettings();
    }

    for (MinerSettings& line : settings->minerSettings) {
        CreateNewGenerator(line);
    }
    for (std::size_t i = 0; i < _catwalks.size(); ++i) {
        _catwalks[i]->SetPositionY(GetCatwalkYPos(static_cast<int>(i)));
    }
    for (auto& owned : _generators) {
        MinerGenerator* generator = owned.get();
        _compDisposable +=
            generator->GetMinerCount().Subscribe([this, generator](const int&) { OnMinerCountChanged(*generator); });
        CanUnlockNexCatwalk(*generator);
        _compDisposable += generator->APSRP().Subscribe([this](const LargeNumber&) { RecalculateIdleAps(); });
        // Turning a line automatic changes the sum without changing the line's own income, so the
        // APS watcher alone would miss it.
        _compDisposable += SubscribeWhenTrue(generator->IsAutoMinerRP(), [this] { RecalculateIdleAps(); });
    }

    const int lastSave = _playerData->GetLastSaveTime();
    if (lastSave != 0) {
        const int now = static_cast<int>(Clock::UnixNow());
        // A save stamped in the future (clock turned back) is no time away,
        // not negative time for the carriers to replay.
        const int away = std::max(0, now - lastSave);
        _lastTimeToSkip = away;
        MineIdleEarnings(away, lastSave);
    }
    SaveState();
}

void MinerSystem::SetLastingIncomeFactor(double factor) {
    if (factor == _lastingIncomeFactor) return;
    _lastingIncomeFactor = factor;
    // Before the lines are built this loop does nothing; CreateNewGenerator applies the stored
    // factor to each line later.
    for (auto& generator : _generators) generator->SetExternalAPSCoef(kLastingIncomeKey, factor);
}

MinerGenerator& MinerSystem::CreateNewGenerator(MinerSettings& settings) {
    GameState& game = *_playerData->GetCurrentState();
    if (!game.catwalkStates) {
        game.catwalkStates.emplace();
    }
    CatwalkState* state = nullptr;
    for (auto& s : *game.catwalkStates) {
        if (s && s->id == settings.id) {
            state = s.get();
            break;
        }
    }
    // A line without a saved record gets a fresh one. The raw pointer taken from it stays good
    // after the move, since only the ownership changes hands.
    if (state == nullptr) {
        auto fresh = std::make_unique<CatwalkState>();
        fresh->id = settings.id;
        state = fresh.get();
        game.catwalkStates->push_back(std::move(fresh));
    }

    std::unique_ptr<MinerGenerator> created = _minerFactory->Create(*_playerData->GetCurrentGameSettings(), settings);
    MinerGenerator& generator = *created;
    // The state goes in before the subscriptions below and before CheckCatwalkVisible, which reads
    // the ownership restored from it.
    generator.SetState(state);
    // Investors from launched rockets live in the line's prestige; a game
    // that never launched has none and keeps the switch off.
    if (state->prestige > LargeNumber{}) generator.EnableInvestor(true);
    if (_lastingIncomeFactor != 1.0) generator.SetExternalAPSCoef(kLastingIncomeKey, _lastingIncomeFactor);
    // Zero amounts are left out because Reset also sets the value to zero, which is no payout to
    // save.
    _compDisposable += SubscribeWhere(
        generator.GetMinedAmount(), [](const LargeNumber& amount) { return !amount.IsZero(); },
        [this](const LargeNumber&) { needSave.SetValueAndForceNotify(true); });
    _generators.push_back(std::move(created));
    const std::size_t index = _tapArmed.size();
    _tapArmed.push_back(1);
    // A manual line can be tapped again once it stops. The index is captured rather than the
    // element's address, which would go stale as _tapArmed grows.
    _compDisposable += generator.OnChangeActiveState().Subscribe([this, &generator, index](const bool& running) {
        if (!running && !generator.IsAutoMiner()) _tapArmed[index] = 1;
    });

    if (CheckCatwalkVisible(generator)) {
        if (ICatwalkPresenter* view = CreateCatwalk(generator)) {
            view->SetUnlockAvailable();
        }
    }
    return generator;
}

void MinerSystem::OnMinerCountChanged(MinerGenerator& generator) {
    needSave.SetValueAndForceNotify(true);
    const Milestone* milestone = generator.GetCurrentMilestone();
    // Needs no recalculation: the fraction decides when a payout falls due, not how large it is.
    generator.SetNewEarningFraction(kBaseEarningFraction);
    if (milestone == nullptr || milestone->rollNumber <= 0) {
        return;
    }
    const float rolls = static_cast<float>(milestone->rollNumber);
    generator.RemoveExternalPeriodCoef(kRollCoefKey);
    // With rollNumber 5 the period factor is 0.2 and the earning fraction 1.5, so a period of 10
    // becomes 2 and a payout falls due at 3 seconds. The old factor is removed first because
    // adding a present key throws.
    generator.AddNewExternalPeriodCoef(kRollCoefKey, static_cast<double>(1.0f / rolls));
    generator.SetNewEarningFraction(rolls / 10.0f + 1.0f);
}

ICatwalkPresenter* MinerSystem::CreateCatwalk(MinerGenerator& generator) {
    CatwalkState* state = generator.GetState();
    ICatwalkPresenter* view = state != nullptr ? _catwalkFactory->Create(*state) : nullptr;
    if (view == nullptr) {
        Log::Error("MinerSystem: no line view for catwalk " + std::to_string(generator.GetMinerId()));
        return nullptr;
    }
    view->SetGenerator(generator);
    _catwalks.push_back(view);
    return view;
}

void MinerSystem::Update(float deltaTime) {
    // After a reload has cleared the game, the line states are gone.
    if (!_built || _playerData == nullptr || !_playerData->IsDataReady().Value()) {
        return;
    }
    MineAll(deltaTime);
    CheckPresentersVisibility();
}

void MinerSystem::MineAll(float deltaTime) {
    // Serves both a normal frame and the whole time away, which arrives as one large step.
    for (auto& generator : _generators) {
        if (generator->IsActivated()) {
            generator->Mine(deltaTime);
        }
    }
}

void MinerSystem::CheckPresentersVisibility() {
    const bool tutorFinished = PrefsHelper::IsTutorFinished();
    for (auto& owned : _generators) {
        MinerGenerator& generator = *owned;
        const int id = generator.GetMinerId();
        const bool visible = IsVisible(generator, tutorFinished);
        auto view = FindCatwalk(id);
        if (visible && view == _catwalks.end()) {
            Log::Info("Create catwalk " + std::to_string(id));
            if (ICatwalkPresenter* created = CreateCatwalk(generator)) {
                created->SetPositionY(GetCatwalkYPos(id));
                // A line that comes into view unbought (its upper neighbour was
                // just bought) must offer itself, or it could not be bought
                // before the next start.
                if (!generator.IsOwned().Value()) created->SetUnlockAvailable();
            }
        } else if (!visible && view != _catwalks.end()) {
            Log::Info("REMOVE CATWALK " + std::to_string(id));
            ICatwalkPresenter* gone = *view;
            // Taken out of the list before Dispose hands it back to the pool, so no lookup can
            // return a view that is gone. The iterator must not be used after this.
            _catwalks.erase(view);
            gone->Dispose();
        }
    }
}

bool MinerSystem::CheckCatwalkVisible(const MinerGenerator& generator) const {
    return IsVisible(generator, PrefsHelper::IsTutorFinished());
}

bool MinerSystem::IsVisible(const MinerGenerator& generator, bool tutorFinished) const {
    const int id = generator.GetMinerId();
    // The first line always counts as visible. After the tutorial so do owned lines and the one
    // right after an owned line: owning 0 and 1 shows 2 but not 3.
    if (id <= 0) {
        return true;
    }
    if (!tutorFinished) {
        return false;
    }
    if (generator.IsOwned().Value()) {
        return true;
    }
    const MinerGenerator* previous = FindGenerator(id - 1);
    return previous == nullptr || previous->IsOwned().Value();
}

void MinerSystem::CanUnlockNexCatwalk(const MinerGenerator& generator) {
    auto view = FindCatwalk(generator.GetMinerId());
    if (view != _catwalks.end() && view + 1 != _catwalks.end()) {
        (*(view + 1))->SetUnlockAvailable();
    }
}

void MinerSystem::RecalculateIdleAps() {
    // The sum is rebuilt from zero. Manual lines are left out, as they need a tap for each cycle:
    // two owned automatic lines at 5 and 7 beside a manual one at 100 give 12.
    _apsScratch = LargeNumber{};
    for (const auto& generator : _generators) {
        if (generator->IsOwned().Value() && generator->IsAutoMiner()) {
            _apsScratch = LargeNumber::AddNonAlloc(_apsScratch, _apsScratch, generator->GetAps());
        }
    }
    _idleApsSum.SetValue(_apsScratch);
}

bool MinerSystem::IsManagersExists() const {
    const bool lineManaged = std::any_of(_generators.begin(), _generators.end(),
                                         [](const auto& generator) { return generator->IsAutoMiner(); });
    if (!lineManaged || _playerData == nullptr) {
        return false;
    }
    const GameState* game = _playerData->GetCurrentState();
    if (game == nullptr || !game->porterState || !game->porterState->is_auto || !game->deliveryManStates) {
        return false;
    }
    // An empty list passes, while a null entry counts as a man without automation.
    return std::all_of(game->deliveryManStates->begin(), game->deliveryManStates->end(),
                       [](const auto& man) { return man && man->is_auto; });
}

bool MinerSystem::IsWelcomeBackAwailable() const {
    return _lastTimeToSkip > kWelcomeBackMinSeconds && IsManagersExists();
}

void MinerSystem::CalculateOfflineEarnings(int timeToSkip, int lastSaveTime) {
    _lastTimeToSkip = timeToSkip;
    MineIdleEarnings(timeToSkip, lastSaveTime);
}

void MinerSystem::MineIdleEarnings(int secondsToSkip, int lastSaveTime) {
    SimulateMining(
        secondsToSkip, lastSaveTime, [this](float step) { MineAll(step); },
        [this] { offlineMinedResultSubject.SetValueAndForceNotify(true); });
}

void MinerSystem::SimulateMining(int secondsToSkip, int /*simulatedTimeStart*/,
                                 const std::function<void(float)>& mineAction,
                                 const std::function<void()>& resultAction) {
    // One step is enough: an automatic line settles every whole cycle in it,
    // a running manual line finishes its one cycle.
    if (secondsToSkip >= 1) {
        mineAction(static_cast<float>(secondsToSkip));
    }
    // Runs even when no time was skipped, so watchers of the offline result hear of each
    // calculation.
    resultAction();
}

void MinerSystem::SaveState() {
    if (_playerData != nullptr) {
        _playerData->SaveCurrentData();
    }
}

bool MinerSystem::TapLine(int id) {
    for (std::size_t i = 0; i < _generators.size(); ++i) {
        MinerGenerator& generator = *_generators[i];
        if (generator.GetMinerId() != id) continue;
        if (!generator.IsOwned().Value() || FindCatwalk(id) == _catwalks.end()) return false;
        bool started = false;
        // A running line is not started again: another Activate would move started_at forward, and
        // a restore from the save would lose the progress made. Such a tap is still reported
        // below, but returns false.
        if (_tapArmed[i] != 0) {
            _tapArmed[i] = 0;
            generator.Activate();
            if (_saveRequester != nullptr) _saveRequester->ForceSaveData();
            started = true;
        }
        // Ids count from 0, the reported line numbers from 1.
        AnalyticsManager::SetEventWithParams(
            ToString(AnalyticsKeys::worker_clicked),
            {{std::string(ToString(AnalyticsKeys::line_number)), static_cast<int32_t>(id + 1)}});
        return started;
    }
    return false;
}

MinerGenerator* MinerSystem::FindGenerator(int id) const {
    // The lines stand in the order of their ids: look there first, so that
    // the frame's look at every line costs no more per line as they grow.
    if (id >= 0 && static_cast<std::size_t>(id) < _generators.size() &&
        _generators[static_cast<std::size_t>(id)]->GetMinerId() == id)
        return _generators[static_cast<std::size_t>(id)].get();
    for (const auto& generator : _generators) {
        if (generator->GetMinerId() == id) {
            return generator.get();
        }
    }
    return nullptr;
}

std::vector<ICatwalkPresenter*>::iterator MinerSystem::FindCatwalk(int id) {
    // The shortcut checks the id because views removed and created again can change places; on a
    // mismatch the search below decides.
    if (id >= 0 && static_cast<std::size_t>(id) < _catwalks.size() &&
        _catwalks[static_cast<std::size_t>(id)]->GetCatwalkId() == id)
        return _catwalks.begin() + id;
    return std::find_if(_catwalks.begin(), _catwalks.end(),
                        [id](const ICatwalkPresenter* view) { return view->GetCatwalkId() == id; });
}

void MinerSystem::Dispose() {
    // Subscriptions go first, so that nothing changed during the teardown calls back into this
    // object through them.
    _compDisposable.Clear();
    // The views hold their generators: hand them back before the generators go.
    std::vector<ICatwalkPresenter*> views;
    views.swap(_catwalks);
    for (ICatwalkPresenter* view : views) {
        view->Dispose();
    }
    for (auto& generator : _generators) {
        generator->Dispose();
    }
    _generators.clear();
    _tapArmed.clear();
    _saveRequester = nullptr;
    _minerFactory = nullptr;
    _catwalkFactory = nullptr;
    // With this null, Construct, CreateGenerators, Update and SaveState return at once, and a
    // second Dispose, such as the destructor's, finds nothing left to hand back.
    _playerData = nullptr;
}

}  // namespace rf
