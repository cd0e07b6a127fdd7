#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "settings/GameSettings.h"
#include "state/BoosterHistoryEntry.h"
#include "transport/OfflineCycleSkip.h"
#include "transport/OfflineReplay.h"
#include "transport/StateNames.h"

namespace rf {

class MoneySource;
class MoneyReceiver;
class PorterState;
class PlayerData;
class ISaveRequester;
class PorterFSMState;
class MovingPorterFsmState;
class DownloadingPorterFsmState;
class UploadingPorterFsmState;
class IdlePorterFsmState;

// A carrier: takes stock from its sources one stop after another and unloads
// it at home (stop 0) into its receiver. The lift (line states into the
// warehouse) and every delivery man (warehouse into the player's cash) are
// this class; the role is the record's isDeliveryMan. Positions are in stops,
// speeds in stops per second, times in seconds.
class Porter {
public:
    // The share of its capacity a carrier loads (and unloads) per second.
    static constexpr double kLoadingShare = 0.25;

    // `sources` must not be empty; stop k is sources[k - 1]. Chooses the start
    // state at once (a delayed start runs on `scheduler`).
    Porter(std::vector<MoneySource*> sources, MoneyReceiver& moneyReceiver, PorterState& state, Scheduler& scheduler);
    ~Porter();
    Porter(const Porter&) = delete;
    Porter& operator=(const Porter&) = delete;

    // Computes the attributes whenever the player data is ready; stops for
    // good when the game it belongs to is cleared.
    void Construct(ISaveRequester& saveRequester, PlayerData& playerData);

    // Throws std::out_of_range (naming "stateName") outside the four states.
    void ChangeState(StateNames stateName);
    // A carrier without a state yet is skipped.
    void Update(float deltaTime);
    // A tap, a manager or the tutorial asks the carrier to start; only a
    // resting carrier reacts, after startTimeDelay seconds. The callback
    // (which replaces any earlier one) runs once at the end of the next
    // unloading.
    void TryToActivate(std::function<void()> onFinishCycle);

    void IncrementLevel();
    void RecalculateAttributes();
    LargeNumber CalculateCapacityForLevel(int level) const;
    // `result` comes in holding the base capacity.
    static LargeNumber CalculateCapacityHelper(int level, const std::vector<PorterMilestone>& milestones,
                                               LargeNumber result);
    float CalculateMovementSpeed(int level) const;
    // c x g^(level - 1) of the role's settings.
    LargeNumber GetUpgradeCostPrice(LargeNumber result) const;
    // capacity - porterMoney (negative when an overfull load came in).
    LargeNumber GetLeftCapacity() const;

    bool CanIncrementTarget() const;
    void IncrementTarget();
    void ToFirstTarget();
    MoneySource& GetCurrentTarget() const { return *_targetSource; }
    float GetNextSourceNumber() const { return static_cast<float>(targetSourceNumber); }
    int TargetSourceNumber() const { return targetSourceNumber; }
    bool IsSourcesHaveMoney() const;

    // Hands the load to the receiver, or during an offline run into
    // offlineCapacitor; a delivery man's online load is boosted.
    void UploadMoney();
    // Runs the carrier through `getLastTimeSkip` offline seconds; the booster
    // history (null: none) raises the settlement of what was carried. The
    // run's time is kept in a double; simulatedTime holds the absence while
    // the run lasts (views read it) and drops to 0 once, at its end, which
    // settles the run.
    void DeliverOfflineMoney(int getLastTimeSkip, const std::vector<BoosterHistoryEntry>* boosterHistory,
                             OfflineReplay replay = OfflineReplay::CountCycles);
    // Credits what the last offline run collected.
    void SwapOfflineReceiverPorter();

    // The states' side of an offline run. Takes up to `required` seconds of
    // the run's time and returns them; the run ends (and is settled) when
    // none is left.
    float TakeOfflineTime(float required);
    // Ends the run now; nothing outside a run.
    void StopOfflineRun();
    // A loading at the current target finished with `amount`; `full` when it
    // filled the carrier.
    void NoteLoaded(const LargeNumber& amount, bool full);
    // An unloading finished and the next state is set: a cycle ended.
    void NoteCycleEnded();
    bool IsReplayingOffline() const { return _offlineTimeLeft > 0.0; }
    // Cycles the last offline run counted instead of stepping.
    int64_t CountedCycles() const { return _countedCycles; }
    double OfflineTimeLeft() const { return _offlineTimeLeft; }
    void UpdateLoadingProgress(float loadingProgress) { _loadingProgress.OnNext(loadingProgress); }
    void NotifyStartMovingToTargetPoint(int stop) { _startMovingToTargetPoint.OnNext(stop); }
    void ForceSaveData();

    // The current state's name (Idle while there is none).
    StateNames GetStateName() const;
    bool HasState() const { return _fsmState != nullptr; }
    bool IsGoHome() const;
    const ReactiveProperty<float>& GetUploadingProgress() const;

    // Ends every subscription and timer and lets go of the record, sources,
    // receiver and collaborators; the carrier does nothing afterwards.
    void Dispose();

    const LNReactiveProperty& Capacity() const { return capacity; }
    float LoadingSpeed() const { return loadingSpeed; }
    float MovementSpeed() const { return movementSpeed; }
    PorterState& State() const { return *_porterState; }
    // The stop each departure heads for (0 = home).
    const Subject<int>& StartMovingToTargetPoint() const { return _startMovingToTargetPoint; }
    // Progress (0 to 1) of the current loading or unloading.
    const Subject<float>& LoadingProgress() const { return _loadingProgress; }
    // Notified on every state change, also into the same state.
    const ReactiveProperty<StateNames>& CurrentStateName() const { return _currentStateName; }
    // The amount credited by the last offline settlement; notifies every time.
    const LNReactiveProperty& OfflineProfitSwapRP() const { return _offlineProfitSwapRP; }

    const MovingPorterFsmState& MovingState() const { return *_movingState; }
    const DownloadingPorterFsmState& DownloadingState() const { return *_downloadingState; }
    const UploadingPorterFsmState& UploadingState() const { return *_uploadingState; }
    const IdlePorterFsmState& IdleState() const { return *_idleState; }

    // Rests at its source instead of at home; a delivery man's view sets it.
    bool isIdleOnWarehouse = false;

private:
    void InitializePorterStartState();
    void CalculateCapacity();
    void CalculateLoadingSpeed();
    const GameSettings* Settings() const;
    void AddTimer(TimerHandle timer);
    OfflineCycleSkip::Boundary CycleBoundary() const;
    // After a cycle of the run: counts the repeats of a repeating cycle at
    // once, leaving the last ones and the remainder to be stepped.
    void SkipRepeatedCycles();

    // The last upgrade price asked for (asked every frame, changes with the
    // level).
    struct UpgradePriceMemo {
        int level = -1;
        float growth = 0.0f, cost = 0.0f;
        LargeNumber price;
    };
    mutable UpgradePriceMemo _upgradePrice;
    PorterState* _porterState;
    std::vector<MoneySource*> _sources;
    MoneySource* _targetSource;
    int targetSourceNumber = 1;
    MoneyReceiver* _moneyReceiver;
    Scheduler* _scheduler;
    ISaveRequester* _saveRequester = nullptr;
    PlayerData* _playerData = nullptr;
    bool _dataWasReady = false;

    LNReactiveProperty capacity;
    float loadingSpeed = 0.0f;
    float movementSpeed = 0.0f;

    std::unique_ptr<MovingPorterFsmState> _movingState;
    std::unique_ptr<DownloadingPorterFsmState> _downloadingState;
    std::unique_ptr<UploadingPorterFsmState> _uploadingState;
    std::unique_ptr<IdlePorterFsmState> _idleState;
    // Indexed by StateNames.
    std::array<PorterFSMState*, 4> _states{};
    PorterFSMState* _fsmState = nullptr;

    ReactiveProperty<StateNames> _currentStateName{StateNames::Idle};
    Subject<int> _startMovingToTargetPoint;
    Subject<float> _loadingProgress;
    LNReactiveProperty _offlineProfitSwapRP;
    int _lastSimulatedTime = 0;
    std::optional<std::vector<BoosterHistoryEntry>> _boosterHistory;
    // The running time of an offline run (0 outside one).
    double _offlineTimeLeft = 0.0;
    OfflineCycleSkip _cycles;
    bool _cycleEnded = false;
    int64_t _countedCycles = 0;

    SubscriptionBag compDisposable;
    std::vector<TimerHandle> _timers;
};

}  // namespace rf
