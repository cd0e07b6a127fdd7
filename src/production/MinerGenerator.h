#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "production/IMinerGenerator.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"

namespace rf {

// The economy of one production line: workers, upgrades, the cycle period,
// the profit of a cycle, worker prices, and when a cycle's profit is paid
// into the line's stock. All persistent facts live in the bound CatwalkState.
//
// The generator keeps references to the game settings and to its own record
// in their derived-lines deque, which outlive it; the line system writes the
// earning fraction into that record. Not copyable or movable: it subscribes
// to itself.
class MinerGenerator final : public IMinerGenerator {
public:
    MinerGenerator(GameSettings& gameSettings, MinerSettings& minerSettings);
    ~MinerGenerator() override = default;
    MinerGenerator(const MinerGenerator&) = delete;
    MinerGenerator& operator=(const MinerGenerator&) = delete;

    // IMinerGenerator
    void OnSpawned(PoolHandle pool) override { _pool = pool; }
    void OnDespawned() override { _pool = nullptr; }
    const LNReactiveProperty& GetMinedAmount() const override { return onMined; }
    const ReactiveProperty<double>& GetCurrentPeriod() const override { return P; }
    const LNReactiveProperty& GetProfitPerPeriod() const override { return PPP; }
    const ReactiveProperty<int>& GetMinerCount() const override { return minerCount; }
    void SetState(CatwalkState* state) override;
    bool IsActivated() const override { return _isActiveMiner.Value(); }
    const LargeNumber& GetBasePrice() const override { return rigBaseCost; }
    const ReactiveProperty<bool>& IsOwned() const override { return _isOwned; }
    void Activate() override;
    double GetCurrentMiningProgress() const override { return timeCapacitor / P.Value(); }
    void SetAutomaticMiner(bool enable) override;
    void Own() override;
    bool IsAutoMiner() const override { return isAutomaticMiner.Value(); }
    int GetRigCountForPrice(const LargeNumber& price) override;
    const LargeNumber& GetPriceForRigCount(LargeNumber& result, int newCount) override;
    void IncrementMinerCount(int delta) override;
    const ReactiveProperty<bool>& OnChangeActiveState() const override { return _isActiveMiner; }
    const ReactiveProperty<int>& GetUpgradeLevel() const override { return upgradeLevel; }
    int GetMinerId() const override { return _id; }
    LargeNumber GetPureAPS(int level) override;
    // With no milestones at all there is no cap: the largest int.
    int GetNextMilestoneLevel() const override;
    LargeNumber CalculatePurePPPForLevel(int level) override;
    bool CanBuyNewLevels() const override { return minerCount.Value() < GetNextMilestoneLevel(); }
    const Milestone* GetCurrentMilestone() override { return GetMilestoneForLevel(minerCount.Value()); }
    const Milestone* GetMilestoneForLevel(int level) override;
    CatwalkState* GetState() const override { return _currentState; }

    // Advancing the line by a frame (or by a whole offline period) in
    // seconds. Mine pays into onMined and so into the line stock; the
    // container overloads pay into the given property instead.
    void Mine(float deltaTime) { Mine(deltaTime, onMined); }
    void Mine(float deltaTime, LNReactiveProperty& resultContainer);
    void MineOffline(float deltaTime, LNReactiveProperty& result) { Mine(deltaTime, result); }
    void ReplaceMoneyAndContinue(LNReactiveProperty& resultContainer);
    void Deactivate() { _isActiveMiner.SetValue(false); }

    void CalculateAPS();
    // Sets P and returns cycles per second.
    double CalculateMiningFrequency();
    const LargeNumber& GetAps() const { return APS.Value(); }
    const LNReactiveProperty& APSRP() const { return APS; }
    const ReactiveProperty<bool>& IsAutoMinerRP() const { return isAutomaticMiner; }

    void IncrementUpgradeLevel(int delta);
    void IncrementPrestigeLevel(const LargeNumber& delta);
    // The investors the line carries, as the boardroom leaves them.
    void SetPrestige(const LargeNumber& prestige);
    void EnableInvestor(bool enable);

    // Fail with std::invalid_argument when the key is already present;
    // removing an absent key does nothing.
    void AddNewExternalPeriodCoef(std::string_view key, double coef);
    void RemoveExternalPeriodCoef(std::string_view key);
    void AddNewExternalAPSCoef(int key, double coef);
    void RemoveExternalAPSCoef(int key);
    // Puts `coef` under `key`, replacing what was there; recalculates only
    // when it changes.
    void SetExternalAPSCoef(int key, double coef);

    void SetNewEarningFraction(float fraction) { _minerSettings->EarningReceiveFraction = fraction; }
    void Reset() { onMined.SetValue(LargeNumber{}); }
    // Forgets the state: payouts reach no stock afterwards.
    void Dispose() { _currentState = nullptr; }

    PoolHandle GetPool() const { return _pool; }
    const MinerSettings& GetMinerSettings() const { return *_minerSettings; }
    // Seconds run in the current cycle, and accumulated toward the next payout.
    double GetTimeCapacitor() const { return timeCapacitor; }
    double GetEarningCapacitor() const { return earningCapacitor; }

private:
    double ProductOfPeriodCoefs() const;
    double ProductOfAPSCoefs() const;
    // r^n with n the current worker count, into tempLargeNumber.
    const LargeNumber& CurrentRigPower();

    LNReactiveProperty APS;
    ReactiveProperty<double> P{0.0};
    MinerSettings* _minerSettings;
    ReactiveProperty<int> minerCount{1};
    ReactiveProperty<int> upgradeLevel{0};
    ReactiveProperty<bool> isAutomaticMiner{false};
    LargeNumber _prestige;
    LargeNumber upgradeCoef;
    std::map<std::string, double, std::less<>> externalPeriodCoefs;
    std::map<int, double> externalAPSCoefs;
    LNReactiveProperty onMined;
    LNReactiveProperty PPP;
    double timeCapacitor = 0.0;
    PoolHandle _pool = nullptr;
    LargeNumber rigBaseCost;
    LargeNumber rigCostMultiplier;
    LargeNumber tempLargeNumber;
    LargeNumber tempLN;
    LargeNumber tempLN2;
    LargeNumber tempPPPForLevel;
    // The last price asked for: a player (or the greedy one) asks for the
    // next worker's every frame, and it changes only with the count (the
    // base cost and the multiplier are the line's settings).
    struct PriceMemo {
        int count = -1, newCount = -1;
        LargeNumber price;
    };
    PriceMemo _priceMemo;
    ReactiveProperty<bool> _isOwned{false};
    CatwalkState _freshState;
    CatwalkState* _currentState = &_freshState;
    ReactiveProperty<bool> _isActiveMiner{false};
    LargeNumber oneLN{1.0};
    bool _enableInvestor = false;
    int _id;
    GameSettings* _gameSettings;
    double earningCapacitor = 0.0;
    Subscription _onMinedSubscription;
};

}  // namespace rf
