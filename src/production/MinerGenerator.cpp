/*
 * Runs the economy of one production line on two clocks that advance together: timeCapacitor
 * follows the visible cycle, earningCapacitor decides when the profit is paid. Changes to workers,
 * upgrades, prestige or external factors end in CalculateAPS, which refreshes the period P, the
 * profit PPP and the income APS in that order. Mine works from those cached values and sends
 * payouts to the given property, by default onMined, which feeds the stock of the bound record.
 * The calculations share scratch numbers, so a value left in one lasts only until the next
 * calculation.
 */
#include "production/MinerGenerator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/Clock.h"

namespace rf {

namespace {

// Cycle start times are stored as 32-bit Unix seconds.
int NowSeconds() {
    return static_cast<int>(Clock::UnixNow());
}

}  // namespace

MinerGenerator::MinerGenerator(GameSettings& gameSettings, MinerSettings& minerSettings)
    : _minerSettings(&minerSettings),
      rigBaseCost(minerSettings.rigBaseCost),
      rigCostMultiplier(minerSettings.rigCostMultiplier),
      _id(minerSettings.id),
      _gameSettings(&gameSettings) {
    CalculateAPS();
    // Payouts reach the stock only through this subscription. The record is looked up at each
    // payout, so a later SetState or Dispose needs no new subscription.
    _onMinedSubscription = onMined.Subscribe([this](const LargeNumber& amount) {
        if (_currentState != nullptr) {
            _currentState->IncrementMoney(amount);
        }
    });
}

void MinerGenerator::SetState(CatwalkState* state) {
    if (state == nullptr) {
        return;
    }
    _currentState = state;
    minerCount.SetValue(state->levelCount);
    upgradeLevel.SetValue(state->upgradeLevel);
    _isOwned.SetValue(state->is_active);
    isAutomaticMiner.SetValue(state->is_auto);
    _prestige = state->prestige;

    _isActiveMiner.SetValue(state->is_auto && _isOwned.Value());
    timeCapacitor = 0.0;
    earningCapacitor = 0.0;
    // Comes after the counts and prestige it uses, and before P is read for the cycle below.
    CalculateAPS();

    if (state->started_at == 0) {
        return;
    }
    // Seconds the current cycle had run when the state was saved. A start
    // after the save (clock turned back, damaged file) counts as just started
    // rather than as negative time the line would have to work off first.
    int64_t ranSeconds = static_cast<int64_t>(state->lastSaveTime) - state->started_at;
    if (ranSeconds < 0) {
        ranSeconds = 0;
    }
    const double ran = static_cast<double>(ranSeconds);
    const double period = P.Value();
    if (isAutomaticMiner.Value()) {
        // Only the unfinished part is resumed: 25 seconds at a period of 10 leaves both clocks at
        // 5.
        timeCapacitor = std::fmod(ran, period);
        earningCapacitor = timeCapacitor;
    }
    // A manual line resumes a cycle still running at the save, say 4 of 10 seconds; after 10 or
    // more it stays idle with both clocks at 0.
    if (ran < period) {
        _isActiveMiner.SetValue(true);
        timeCapacitor = std::fmod(ran, period);
        earningCapacitor = timeCapacitor;
    }
}

void MinerGenerator::Activate() {
    // The clocks are left alone, so what a manual line carried over from its last payout counts
    // toward the new cycle.
    _isActiveMiner.SetValue(true);
    if (_currentState != nullptr) {
        _currentState->started_at = NowSeconds();
    }
}

void MinerGenerator::SetAutomaticMiner(bool enable) {
    isAutomaticMiner.SetValue(enable);
    if (enable && _isOwned.Value()) {
        Activate();
    }
    if (_currentState != nullptr) {
        _currentState->is_auto = enable;
    }
}

void MinerGenerator::Own() {
    _isOwned.SetValue(true);
    if (_currentState == nullptr) {
        return;
    }
    _currentState->id = _id;
    _currentState->is_active = true;
    _currentState->levelCount = 1;
    SetState(_currentState);
}

void MinerGenerator::Mine(float deltaTime, LNReactiveProperty& resultContainer) {
    if (!_isActiveMiner.Value()) {
        return;
    }
    const double dt = static_cast<double>(deltaTime);
    const float f = _minerSettings->EarningReceiveFraction;
    timeCapacitor += dt;
    earningCapacitor += dt;

    // Paid before the cycle end is handled: for a manual line with f below 1 that end clears
    // earningCapacitor, and a long step passing both points would lose the profit.
    if (earningCapacitor / P.Value() >= static_cast<double>(f)) {
        ReplaceMoneyAndContinue(resultContainer);
    }

    if (timeCapacitor >= P.Value()) {
        if (isAutomaticMiner.Value()) {
            timeCapacitor = std::fmod(timeCapacitor, P.Value());
            if (_currentState != nullptr) {
                _currentState->started_at = NowSeconds();
            }
        } else {
            timeCapacitor = 0.0;
            // With f below 1 the profit is already paid, so the line stops here. With f above 1 it
            // runs on until the payout stops it: at f = 1.1 and a period of 10, after 11 seconds.
            if (f < 1.0f) {
                Deactivate();
                earningCapacitor = 0.0;
            }
        }
    }
}

void MinerGenerator::ReplaceMoneyAndContinue(LNReactiveProperty& resultContainer) {
    const float f = _minerSettings->EarningReceiveFraction;
    const double period = P.Value();
    if (isAutomaticMiner.Value()) {
        // Settles every whole cycle accumulated so far, so one long step (the
        // offline time) pays for all of them. Truncated in double: an offline
        // count of cycles can exceed the int range.
        const float oneMinusF = 1.0f - f;
        // Adding 1 - f makes a cycle due at the fraction f. With f = 1.1 and 3.5 periods
        // accumulated this is trunc(3.4) = 3, leaving half a period; with f = 0.8 a payout at
        // exactly 0.8 leaves -0.2 periods.
        const double cycles = std::trunc(earningCapacitor / period + static_cast<double>(oneMinusF));
        tempLN = LargeNumber::MulDoubleNonAlloc(tempLN, PPP.Value(), cycles);
        earningCapacitor -= period * cycles;
        resultContainer.SetValueAndForceNotify(tempLN);
    } else {
        const float fMinusOne = f - 1.0f;
        // Overwrites the clock, so a manual line is paid for one cycle however long the step was.
        // At f = 1.1 the next cycle starts with 0.1 periods in hand.
        earningCapacitor = period * static_cast<double>(fMinusOne);
        resultContainer.SetValueAndForceNotify(PPP.Value());
        if (f > 1.0f) {
            Deactivate();
        }
    }
}

double MinerGenerator::ProductOfPeriodCoefs() const {
    double product = 1.0;
    for (const auto& [key, coef] : externalPeriodCoefs) {
        product *= coef;
    }
    return product;
}

double MinerGenerator::ProductOfAPSCoefs() const {
    double product = 1.0;
    for (const auto& [key, coef] : externalAPSCoefs) {
        product *= coef;
    }
    return product;
}

double MinerGenerator::CalculateMiningFrequency() {
    // Sets P as well as giving the rate, so GetPureAPS refreshes the period too. A base of 10 with
    // a factor of 0.5 gives P = 5 and 0.2 cycles per second.
    P.SetValue(_minerSettings->basePeriod * ProductOfPeriodCoefs());
    return 1.0 / P.Value();
}

void MinerGenerator::CalculateAPS() {
    const double frequency = CalculateMiningFrequency();
    const double apsFactor = ProductOfAPSCoefs();
    // The external factors multiply the profit of a cycle, so they raise payouts as well as APS.
    // APS is set last, when P and PPP are already up to date for its watchers.
    PPP.SetValue(CalculatePurePPPForLevel(minerCount.Value()) * apsFactor);
    APS.SetValue(PPP.Value() * frequency);
}

LargeNumber MinerGenerator::GetPureAPS(int level) {
    const LargeNumber& profit = CalculatePurePPPForLevel(level);
    return profit * CalculateMiningFrequency();
}

LargeNumber MinerGenerator::CalculatePurePPPForLevel(int level) {
    const GameSettings& game = *_gameSettings;
    const MinerSettings& line = *_minerSettings;

    // Investors add to a base of 1: 50 of them at a coefficient of 0.02 give 2. With the switch
    // off they are kept but have no effect.
    if (_enableInvestor) {
        tempLN = LargeNumber::AddNonAlloc(tempLN, oneLN,
                                          LargeNumber::MulDoubleNonAlloc(tempLN, _prestige, game.prestigeCoef));
    } else {
        tempLN = oneLN;
    }

    upgradeCoef = LargeNumber::PowerNonAlloc(upgradeCoef, LargeNumber(static_cast<double>(game.upgradeBaseNumber)),
                                             upgradeLevel.Value());

    if (line.IsSimpleLevelProfitMultiplier) {
        tempLN2 = LargeNumber::MulDoubleNonAlloc(tempLN2, line.initialRevenue, static_cast<double>(level));
    } else {
        // The milestones are ascending, so one walk alongside the worker
        // counts finds the milestone of each count.
        tempLN2 = line.initialRevenue;
        const auto& milestones = game.milestones;
        std::size_t next = 0;
        for (int i = 2; i <= level; ++i) {
            while (next < milestones.size() && milestones[next].level < i) {
                ++next;
            }
            const bool atMilestone = next < milestones.size() && milestones[next].level == i;
            const double growth = atMilestone ? milestones[next].growthRate : line.baseGrowthRate;
            // From a revenue of 4, a base growth of 1.5 and a milestone at 3 growing by 2, level 3
            // gives 4 * 1.5 * 2 = 12. Count 4 goes back to the base rate.
            tempLN2 = LargeNumber::MulDoubleNonAlloc(tempLN2, tempLN2, growth);
        }
    }

    tempPPPForLevel = LargeNumber::MulNonAlloc(tempPPPForLevel, {tempLN, upgradeCoef, tempLN2});
    return tempPPPForLevel;
}

const Milestone* MinerGenerator::GetMilestoneForLevel(int level) {
    auto& milestones = _gameSettings->milestones;
    const Milestone* found = nullptr;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        // Stopping early relies on the ascending order. With milestones at 10, 25 and 50, level 30
        // numbers the first two 1 and 2 and returns the one at 25; a level under 10 returns null.
        if (milestones[i].level > level) {
            break;
        }
        milestones[i].position = static_cast<int>(i) + 1;
        found = &milestones[i];
    }
    return found;
}

int MinerGenerator::GetNextMilestoneLevel() const {
    const auto& milestones = _gameSettings->milestones;
    if (milestones.empty()) {
        return std::numeric_limits<int>::max();
    }
    const int count = minerCount.Value();
    for (const Milestone& m : milestones) {
        if (m.level > count) {
            return m.level;
        }
    }
    // The last milestone is also the cap: with it at 50 and 50 workers, CanBuyNewLevels compares
    // 50 < 50 and refuses.
    return milestones.back().level;
}

const LargeNumber& MinerGenerator::CurrentRigPower() {
    tempLargeNumber = LargeNumber::PowerNonAlloc(tempLargeNumber, rigCostMultiplier, minerCount.Value());
    return tempLargeNumber;
}

const LargeNumber& MinerGenerator::GetPriceForRigCount(LargeNumber& result, int newCount) {
    const int count = minerCount.Value();
    if (_priceMemo.count == count && _priceMemo.newCount == newCount) {
        result = _priceMemo.price;
        return result;
    }
    // B / (r - 1) * (r^N - r^n): the geometric sum of the prices of workers
    // n .. N-1.
    tempLN = LargeNumber::SubNonAlloc(tempLN, rigCostMultiplier, oneLN);
    tempLN2 = LargeNumber::PowerNonAlloc(tempLN2, rigCostMultiplier, newCount);
    tempLN2 = LargeNumber::SubNonAlloc(tempLN2, tempLN2, CurrentRigPower());
    result = LargeNumber::DivNonAlloc(result, rigBaseCost, tempLN);
    // With B = 10, r = 2, n = 1 and N = 3 this is 10 / 1 * (8 - 2) = 60, the same as 20 + 40 for
    // the two workers singly.
    result = LargeNumber::MulNonAlloc(result, {result, tempLN2});
    _priceMemo = {count, newCount, result};
    return result;
}

int MinerGenerator::GetRigCountForPrice(const LargeNumber& price) {
    // With r <= 1 (a settings error) the walk below would never reach its
    // target.
    if (!(rigCostMultiplier > oneLN)) {
        return 0;
    }
    // T = price * (r - 1) / B + r^n; count the powers r^(n+1), r^(n+2), ...
    // that stay within T.
    tempLN = LargeNumber::SubNonAlloc(tempLN, rigCostMultiplier, oneLN);
    tempLN2 = LargeNumber::MulNonAlloc(tempLN2, {price, tempLN});
    tempLN2 = LargeNumber::DivNonAlloc(tempLN2, tempLN2, rigBaseCost);
    tempLN2 = LargeNumber::AddNonAlloc(tempLN2, tempLN2, CurrentRigPower());
    int count = 0;
    // With B = 10, r = 2 and one worker, a price of 60 gives T = 8: the powers 4 and 8 fit, so 2
    // workers. At 59, T is 7.9, and the step to 8 ends the loop uncounted, leaving 1.
    while (tempLargeNumber < tempLN2) {
        tempLargeNumber = LargeNumber::MulNonAlloc(tempLargeNumber, {tempLargeNumber, rigCostMultiplier});
        if (tempLargeNumber <= tempLN2) {
            ++count;
        }
    }
    return count;
}

void MinerGenerator::IncrementMinerCount(int delta) {
    const int count = minerCount.Value() + delta;
    // The record first, so that watchers of the count read a state that
    // already agrees with it.
    if (_currentState != nullptr) {
        _currentState->levelCount = count;
    }
    // Watchers run before the recalculation below, so one that reads the profit here may still get
    // that of the old count.
    minerCount.SetValue(count);
    CalculateAPS();
}

void MinerGenerator::IncrementUpgradeLevel(int delta) {
    const int level = upgradeLevel.Value() + delta;
    if (_currentState != nullptr) {
        _currentState->upgradeLevel = level;
    }
    upgradeLevel.SetValue(level);
    CalculateAPS();
}

void MinerGenerator::IncrementPrestigeLevel(const LargeNumber& delta) {
    _prestige = LargeNumber::AddNonAlloc(_prestige, _prestige, delta);
    // Kept in the record too, where SetState restores it from.
    if (_currentState != nullptr) {
        _currentState->prestige = _prestige;
    }
    CalculateAPS();
}

void MinerGenerator::SetPrestige(const LargeNumber& prestige) {
    _prestige = prestige;
    if (_currentState != nullptr) _currentState->prestige = _prestige;
    CalculateAPS();
}

void MinerGenerator::EnableInvestor(bool enable) {
    _enableInvestor = enable;
    CalculateAPS();
}

void MinerGenerator::AddNewExternalPeriodCoef(std::string_view key, double coef) {
    // Checked before anything changes, so a refused call leaves the factors as they were. To
    // replace a factor, remove its key first.
    if (externalPeriodCoefs.find(key) != externalPeriodCoefs.end()) {
        throw std::invalid_argument("such external period coef already exists");
    }
    externalPeriodCoefs.emplace(std::string(key), coef);
    CalculateAPS();
}

void MinerGenerator::RemoveExternalPeriodCoef(std::string_view key) {
    const auto it = externalPeriodCoefs.find(key);
    if (it == externalPeriodCoefs.end()) {
        return;
    }
    externalPeriodCoefs.erase(it);
    CalculateAPS();
}

void MinerGenerator::AddNewExternalAPSCoef(int key, double coef) {
    if (externalAPSCoefs.contains(key)) {
        throw std::invalid_argument("such external APS coef already exists");
    }
    externalAPSCoefs.emplace(key, coef);
    CalculateAPS();
}

void MinerGenerator::SetExternalAPSCoef(int key, double coef) {
    auto [it, added] = externalAPSCoefs.try_emplace(key, coef);
    // try_emplace leaves an existing entry alone, so an unchanged factor ends here without a
    // recalculation, while a new key goes on to one.
    if (!added && it->second == coef) return;
    it->second = coef;
    CalculateAPS();
}

void MinerGenerator::RemoveExternalAPSCoef(int key) {
    if (externalAPSCoefs.erase(key) > 0) {
        CalculateAPS();
    }
}

}  // namespace rf
