/*
 * Steps a money carrier through four state objects and keeps what they share: the record, the
 * current target, the load limits and the time of an offline run. Live play enters through Update,
 * which forwards to the current state. DeliverOfflineMoney instead calls that state's Simulate in
 * a loop, and states draw their seconds from TakeOfflineTime until none are left. Loads unloaded
 * during a run gather in the record's offlineCapacitor, and simulatedTime falling to 0 triggers
 * the settlement that pays them to the receiver. Capacity and speeds depend on the game settings,
 * so they stay at zero until Construct has supplied ready player data, except the delivery man's
 * fixed speed.
 */
#include "transport/Porter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "numbers/RepeatedArithmetic.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/ISaveRequester.h"
#include "state/MoneyInterfaces.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/DownloadingPorterFsmState.h"
#include "transport/IdlePorterFsmState.h"
#include "transport/MovingPorterFsmState.h"
#include "transport/UploadingPorterFsmState.h"

namespace rf {

namespace {
constexpr float kMaxLiftSpeed = 2.0f;
// In stops per second, so a walk of one stop takes 2 s.
constexpr float kDeliveryManSpeed = 0.5f;
}  // namespace

Porter::Porter(std::vector<MoneySource*> sources, MoneyReceiver& moneyReceiver, PorterState& state,
               Scheduler& scheduler)
    : _porterState(&state),
      _sources(std::move(sources)),
      _targetSource(nullptr),
      _moneyReceiver(&moneyReceiver),
      _scheduler(&scheduler) {
    if (_sources.empty()) {
        throw std::out_of_range("Porter: the source list is empty; a carrier needs at least one source");
    }
    targetSourceNumber = 1;
    _targetSource = _sources[0];
    _movingState = std::make_unique<MovingPorterFsmState>(*this);
    _downloadingState = std::make_unique<DownloadingPorterFsmState>(*this);
    _uploadingState = std::make_unique<UploadingPorterFsmState>(*this);
    _idleState = std::make_unique<IdlePorterFsmState>(*this);
    // ChangeState casts a StateNames value straight to an index here, so this order must match the
    // enum's values.
    _states = {_movingState.get(), _downloadingState.get(), _uploadingState.get(), _idleState.get()};
    // Comes last because it may enter a state and pay the receiver at once, which needs the states
    // and the pointers above in place.
    InitializePorterStartState();
}

Porter::~Porter() {
    Dispose();
}

void Porter::InitializePorterStartState() {
    const PorterState& state = *_porterState;
    // A carrier that was saved away from home, or that runs automatically, starts in motion; any
    // other waits in Idle.
    if (state.progressDistance.Value() != 0.0f || state.is_auto) {
        // Until this timer fires there is no current state: Update does nothing, and an offline
        // run started meanwhile ends at once.
        if (state.startTimeDelay != 0.0f) {
            AddTimer(_scheduler->Once(state.startTimeDelay, [this] {
                AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::start_porter_in_delay_movement_state));
                ChangeState(StateNames::Moving);
            }));
        } else {
            AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::start_porter_in_movement_state));
            ChangeState(StateNames::Moving);
        }
    } else {
        ChangeState(StateNames::Idle);
        AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::start_porter_in_idle_state));
    }
    // Delivered at once too: credits what an earlier run of the game left in
    // offlineCapacitor.
    compDisposable += _porterState->simulatedTime.Subscribe([this](const float& t) {
        // The positive value that opens an offline run passes without effect; only the fall to 0
        // settles. On the delivery during construction no booster history is set, so leftovers are
        // credited unscaled.
        if (t <= 0.0f) {
            SwapOfflineReceiverPorter();
        }
    });
}

void Porter::Construct(ISaveRequester& saveRequester, PlayerData& playerData) {
    _saveRequester = &saveRequester;
    _playerData = &playerData;
    compDisposable += playerData.IsDataReady().Subscribe([this](const bool& ready) {
        if (ready) {
            // Remembered so that a "not ready" delivered before the data was ever ready does not
            // dispose a carrier that is still waiting for it.
            _dataWasReady = true;
            RecalculateAttributes();
        } else if (_dataWasReady) {
            // The game was cleared and this carrier's record with it.
            Dispose();
        }
    });
}

void Porter::ChangeState(StateNames stateName) {
    const auto index = static_cast<int32_t>(stateName);
    if (index < 0 || index >= static_cast<int32_t>(_states.size())) {
        throw std::out_of_range("stateName: " + std::to_string(index) + " is not a carrier state (0 to 3)");
    }
    _fsmState = _states[static_cast<std::size_t>(index)];
    // The state is current and configured before its name is published, so a subscriber that
    // queries the carrier finds the new state.
    _fsmState->Configure();
    _currentStateName.SetValueAndForceNotify(stateName);
}

void Porter::Update(float deltaTime) {
    if (_fsmState) {
        _fsmState->Update(deltaTime);
    }
}

void Porter::TryToActivate(std::function<void()> onFinishCycle) {
    if (!_porterState) {
        return;
    }
    // Stored at once, not when the timer fires, so the callback stays in the record even if the
    // carrier turns out to be busy and ignores the activation.
    _porterState->OnFinishCycle = std::move(onFinishCycle);
    AddTimer(_scheduler->Once(_porterState->startTimeDelay, [this] {
        if (_fsmState) {
            _fsmState->Activate();
        }
    }));
}

void Porter::AddTimer(TimerHandle timer) {
    // Handles are kept so that Dispose can end pending timers, whose callbacks use this object.
    // Finished ones are dropped here so the list does not grow with every tap.
    std::erase_if(_timers, [](const TimerHandle& t) { return !t.IsActive(); });
    _timers.push_back(std::move(timer));
}

void Porter::IncrementLevel() {
    if (!_porterState) {
        return;
    }
    // Raised before the recalculation, which reads the level from the record.
    ++_porterState->porterLevel;
    RecalculateAttributes();
    ForceSaveData();
}

const GameSettings* Porter::Settings() const {
    return _playerData ? _playerData->GetCurrentGameSettings() : nullptr;
}

void Porter::RecalculateAttributes() {
    // Must run before the loading speed, which is a share of the capacity set here. A capacity of
    // 100 gives 25 per second.
    CalculateCapacity();
    CalculateLoadingSpeed();
    movementSpeed = CalculateMovementSpeed(_porterState->porterLevel);
}

void Porter::CalculateCapacity() {
    capacity.SetValue(CalculateCapacityForLevel(_porterState->porterLevel));
}

void Porter::CalculateLoadingSpeed() {
    // A full load takes 4 s to load and 4 s to unload.
    loadingSpeed = static_cast<float>(capacity.Value().TryParseToDouble() * kLoadingShare);
}

LargeNumber Porter::CalculateCapacityForLevel(int level) const {
    const GameSettings* settings = Settings();
    if (!settings) {
        return LargeNumber{};
    }
    if (_porterState->isDeliveryMan) {
        const DeliveryManSettings& s = settings->deliveryManSettings;
        return CalculateCapacityHelper(level, s.capacityMilestones, s.baseCapacity);
    }
    const PorterSettings& s = settings->porterSettings;
    return CalculateCapacityHelper(level, s.porterMilestones, s.baseCapacity);
}

LargeNumber Porter::CalculateCapacityHelper(int level, const std::vector<PorterMilestone>& milestones,
                                            LargeNumber result) {
    // Level 1 is the base capacity itself, with no growth applied.
    if (level < 2 || milestones.empty()) {
        return result;
    }
    // Growth compounds once per level from 2 up, each with the factor of the first milestone whose
    // inclusive range holds that level. With base 100 and a factor of 1.2 for levels 1 to 10,
    // level 3 gives 100 x 1.2 x 1.2 = 144.
    for (int i = 2; i <= level; ++i) {
        // A level outside every range, such as one past the final milestone, grows by the last
        // entry's factor.
        const PorterMilestone* step = &milestones.back();
        for (const PorterMilestone& m : milestones) {
            if (m.levelMin <= i && i <= m.levelMax) {
                step = &m;
                break;
            }
        }
        result = LargeNumber::MulDoubleNonAlloc(result, result, step->capacityGrowth);
    }
    return result;
}

float Porter::CalculateMovementSpeed(int level) const {
    if (_porterState->isDeliveryMan) {
        return kDeliveryManSpeed;
    }
    const GameSettings* settings = Settings();
    if (!settings) {
        return 0.0f;
    }
    const PorterSettings& s = settings->porterSettings;
    // Level 1 moves at the base speed and each further level adds the same amount. With base 0.5
    // and growth 0.02, level 11 gives 0.7, and from level 76 on the cap of 2 holds.
    return std::min(s.baseMovementSpeed + s.baseSpeedGrowth * static_cast<float>(level - 1), kMaxLiftSpeed);
}

LargeNumber Porter::GetUpgradeCostPrice(LargeNumber result) const {
    const GameSettings* settings = Settings();
    if (!settings) {
        return LargeNumber{};
    }
    float growth = settings->porterSettings.baseUpgradeCostGrowth;
    float cost = settings->porterSettings.baseUpgradeCost;
    if (_porterState->isDeliveryMan) {
        growth = settings->deliveryManSettings.baseUpgradeCostGrowth;
        cost = settings->deliveryManSettings.baseUpgradeCost;
    }
    const int level = _porterState->porterLevel;
    // Growth and cost are part of the key, so changed settings or another role also cause a new
    // calculation. Exact float comparison works because both are unmodified copies of the
    // settings.
    if (_upgradePrice.level == level && _upgradePrice.growth == growth && _upgradePrice.cost == cost)
        return _upgradePrice.price;
    // With growth 1.5 and cost 10, level 3 gives 1.5^2 x 10 = 22.5; level 1 costs exactly the base
    // cost.
    result = LargeNumber::PowerNonAlloc(result, LargeNumber(growth), level - 1);
    result = LargeNumber::MulDoubleNonAlloc(result, result, cost);
    _upgradePrice = {level, growth, cost, result};
    return result;
}

LargeNumber Porter::GetLeftCapacity() const {
    return LargeNumber::SubNonAlloc({}, capacity.Value(), _porterState->Money());
}

bool Porter::CanIncrementTarget() const {
    // The target number counts from 1, so used as an index it already points at the following
    // source: at stop 1 it selects _sources[1], which is stop 2. An unavailable source there
    // blocks the way; later ones are not tried.
    const auto next = static_cast<std::size_t>(targetSourceNumber);
    return next < _sources.size() && _sources[next]->IsAvailable();
}

void Porter::IncrementTarget() {
    if (CanIncrementTarget()) {
        _targetSource = _sources[static_cast<std::size_t>(targetSourceNumber)];
        ++targetSourceNumber;
    }
}

void Porter::ToFirstTarget() {
    targetSourceNumber = 1;
    _targetSource = _sources.at(0);
}

bool Porter::IsSourcesHaveMoney() const {
    return std::any_of(_sources.begin(), _sources.end(),
                       [](const MoneySource* s) { return s->IsAvailable() && !s->Money().IsZero(); });
}

void Porter::UploadMoney() {
    PorterState& state = *_porterState;
    // Tests simulatedTime, which is already 0 in the step that uses up the last offline second.
    // That step's load therefore takes the live branch, after the settlement.
    if (state.simulatedTime.Value() > 0.0f) {
        // Offline: settled in one go at the end of the run.
        state.offlineCapacitor =
            LargeNumber::AddNonAlloc(state.offlineCapacitor, state.offlineCapacitor, state.Money());
        if (IsReplayingOffline()) {
            _cycles.AddUnload(state.Money());
        }
    } else {
        LargeNumber amount = state.Money();
        if (state.isDeliveryMan && _playerData) {
            if (const GameState* game = _playerData->GetCurrentState()) {
                for (const auto& booster : game->finiteBoosters) {
                    // Online boosters multiply one another: a load of 100 with factors 2 and 3
                    // pays 600.
                    amount = LargeNumber::MulDoubleNonAlloc(amount, amount, booster->coof);
                }
            }
        }
        _moneyReceiver->IncrementMoney(amount);
    }
    state.ClearMoney();
}

void Porter::DeliverOfflineMoney(int getLastTimeSkip, const std::vector<BoosterHistoryEntry>* boosterHistory,
                                 OfflineReplay replay) {
    if (!_porterState) {
        return;
    }
    if (boosterHistory) {
        // Copied because the settlement reads it later, when the run ends.
        _boosterHistory = *boosterHistory;
    } else {
        // Keeps the history of an earlier run from raising this one.
        _boosterHistory.reset();
    }
    // Set before any settlement can happen, since booster shares are fractions of this time.
    _lastSimulatedTime = getLastTimeSkip;
    if (getLastTimeSkip < 0) {
        // A clock set back: no steps, and a settlement that credits nothing.
        // simulatedTime stays 0 so that live play does not settle again later.
        SwapOfflineReceiverPorter();
        return;
    }
    if (getLastTimeSkip == 0) {
        return;
    }
    // The float simulatedTime would round every state's time at long
    // absences (its step is 2 s at a year); the run counts in a double.
    _offlineTimeLeft = static_cast<double>(getLastTimeSkip);
    _cycles.Start();
    _cycleEnded = false;
    _countedCycles = 0;
    _porterState->simulatedTime.SetValue(static_cast<float>(getLastTimeSkip));
    // Ends when a state takes the last time or stops the run. Each state has to do one of these or
    // lead to a state that does, or the loop would not finish.
    while (_offlineTimeLeft > 0.0) {
        if (!_fsmState) {
            // A delayed start still pending: nothing can run.
            StopOfflineRun();
            break;
        }
        _fsmState->Simulate();
        // Set through NoteCycleEnded during Simulate and handled only after it returns, so cycles
        // are not skipped in the middle of a state's step.
        if (_cycleEnded) {
            _cycleEnded = false;
            if (replay == OfflineReplay::CountCycles) {
                SkipRepeatedCycles();
            }
        }
    }
}

float Porter::TakeOfflineTime(float required) {
    // With 1.5 s left, a state asking for 4 s gets 1.5 s and must finish only that part of its
    // work.
    const double t = std::min(_offlineTimeLeft, static_cast<double>(required));
    _offlineTimeLeft -= t;
    _cycles.AddTime(t);
    if (_offlineTimeLeft <= 0.0) {
        // Settled here, before the step that used the last time: a load
        // unloaded in that step goes straight to the receiver.
        StopOfflineRun();
    }
    return static_cast<float>(t);
}

void Porter::StopOfflineRun() {
    // Zeroed before the settlement is triggered, so anything it notifies already sees the run as
    // over.
    _offlineTimeLeft = 0.0;
    if (_porterState) {
        // Dropping to 0 settles the run (the subscription from construction).
        _porterState->simulatedTime.SetValue(0.0f);
    }
}

void Porter::NoteLoaded(const LargeNumber& amount, bool full) {
    if (IsReplayingOffline()) {
        _cycles.AddLoad(static_cast<std::size_t>(targetSourceNumber - 1), amount, full);
    }
}

void Porter::NoteCycleEnded() {
    if (IsReplayingOffline()) {
        _cycleEnded = true;
    }
}

OfflineCycleSkip::Boundary Porter::CycleBoundary() const {
    OfflineCycleSkip::Boundary b;
    b.state = GetStateName();
    b.distance = _porterState->progressDistance.Value();
    b.target = targetSourceNumber;
    // Asks the moving state directly, because this class's own IsGoHome is false whenever another
    // state is current.
    b.headingHome = _movingState->IsGoHome();
    b.idleTimeToStart = _idleState->TimeToStart();
    return b;
}

void Porter::SkipRepeatedCycles() {
    const std::optional<OfflineCycleSkip::Repeat> repeat = _cycles.EndCycle(CycleBoundary());
    // A finish callback could change anything; its cycle is stepped.
    if (!repeat || _porterState->OnFinishCycle || !_porterState->Money().IsZero()) {
        return;
    }
    // Repeats that keep more than a load at the source before each of them
    // and leave time for more; the last two of each bound are stepped, so
    // the end of the run and the last loads there happen as in the steps.
    constexpr double kSteppedRepeats = 2.0;
    MoneySource& source = *_sources[repeat->source];
    // How many whole loads the source still holds. With stock 1000, load 100, cycles of 20 s and
    // 150 s left, stock allows 10 and time 7.5, so floor(7.5) - 2 = 5 cycles are counted: 500
    // leaves the source and 50 s remain to be stepped.
    const double byStock = LargeNumber::DivNonAlloc({}, source.Money(), repeat->load).Standard();
    const double byTime = _offlineTimeLeft / repeat->seconds;
    const double repeats = std::floor(std::min(byStock, byTime)) - kSteppedRepeats;
    // Written as a negation so that a NaN also returns here; a plain "less than 1" test would let
    // it through.
    if (!(repeats >= 1.0)) {
        return;
    }
    // The amounts as the skipped steps would have left them, to the bit.
    const auto count = static_cast<int64_t>(repeats);
    source.DecrementAmountTimes(repeat->load, count);
    _porterState->offlineCapacitor = RepeatedArithmetic::Add(_porterState->offlineCapacitor, repeat->unload, count);
    // At least two cycles' worth of time remains after this, so counting does not end the run; the
    // stepped states do.
    _offlineTimeLeft -= repeats * repeat->seconds;
    _countedCycles += count;
}

void Porter::SwapOfflineReceiverPorter() {
    PorterState& state = *_porterState;
    LargeNumber a = state.offlineCapacitor;
    // A time of 0 or less would make the division below meaningless, so boosters are then left
    // out.
    if (_boosterHistory && _lastSimulatedTime > 0) {
        for (const BoosterHistoryEntry& entry : *_boosterHistory) {
            // A booster that ended before the player left adds nothing (and
            // never takes anything away).
            const float share =
                std::clamp(static_cast<float>(entry.timeLeft) / static_cast<float>(_lastSimulatedTime), 0.0f, 1.0f);
            // Only the gain above the plain amount is added. For 1000 collected over 3600 s, a
            // factor 3 booster with 1800 s left has share 0.5 and factor 0.5 x 2 = 1, which adds
            // 1000.
            const float factor = share * (entry.coof - 1.0f);
            // Each gain is taken from the collected amount and not from the running sum, so
            // offline boosters add up instead of multiplying one another.
            a = LargeNumber::AddNonAlloc(a, a, LargeNumber::MulDoubleNonAlloc({}, state.offlineCapacitor, factor));
        }
    }
    // Only the men pay into the cash (they alone get the boosters' history):
    // there the boardroom's pay for time away applies, once.
    const GameSettings* settings = Settings();
    // An empty history still counts as present, so the scale applies even when no booster was
    // active.
    if (_boosterHistory && settings != nullptr && settings->awayEarningsScale != 1.0)
        a = LargeNumber::MulDoubleNonAlloc(a, a, settings->awayEarningsScale);
    _moneyReceiver->IncrementMoney(a);
    _offlineProfitSwapRP.SetValueAndForceNotify(a);
    // Emptied after payment so that the next settlement does not credit the same money again.
    state.offlineCapacitor = LargeNumber{};
}

void Porter::ForceSaveData() {
    if (_saveRequester) {
        _saveRequester->ForceSaveData();
    }
}

StateNames Porter::GetStateName() const {
    // Without a current state this is the last published name: Idle before the first change, and
    // after Dispose whatever state came last.
    return _fsmState ? _fsmState->GetName() : _currentStateName.Value();
}

bool Porter::IsGoHome() const {
    return _fsmState == _movingState.get() && _movingState->IsGoHome();
}

const ReactiveProperty<float>& Porter::GetUploadingProgress() const {
    return _uploadingState->GetUploadingProgress();
}

void Porter::Dispose() {
    // Subscriptions and timers go first, since their callbacks use the pointers cleared below. The
    // destructor calls this again after an earlier Dispose, so every step must tolerate being
    // repeated. The four state objects stay alive, but State and GetCurrentTarget must not be
    // called afterwards because they dereference cleared pointers.
    compDisposable.Clear();
    _timers.clear();
    _fsmState = nullptr;
    _porterState = nullptr;
    _sources.clear();
    _targetSource = nullptr;
    _moneyReceiver = nullptr;
    _saveRequester = nullptr;
    _playerData = nullptr;
}

}  // namespace rf
