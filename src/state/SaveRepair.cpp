#include "state/SaveRepair.h"

#include <algorithm>
#include <cmath>

#include "settings/GameSettings.h"
#include "settings/SettingsLoader.h"
#include "state/GameState.h"

namespace rf {

namespace {

constexpr int kLastQuestType = static_cast<int>(QuestType::build_rocket_stage_5);

// Walks the state once; the first damaging finding ends the walk.
class Checker {
public:
    explicit Checker(SaveCheck& out) : _out(out) {}

    bool Damaged(const std::string& reason) {
        if (!_out.damaged) {
            _out.damaged = true;
            _out.reason = reason;
        }
        return false;
    }
    void Repaired(const std::string& what) { _out.repairs.push_back(what); }

    // Cash and rocket progress: what the player owns. A value we cannot read
    // as an amount is not mended by guessing; the backup is the better source.
    // The limit applies to the amount as the game will hold it, so the
    // stored pair is normalised first (1e6 at 9999 is 1 at 10001).
    bool OwnedAmount(LNReactiveProperty& p, const std::string& field) {
        const LargeNumber v = p.Value();
        if (!std::isfinite(v.coefficient)) return Damaged(field + " is not a number");
        if (Held(v).magnitude > SaveRepair::kMaxMagnitude)
            return Damaged(field + " is beyond any amount the game reaches");
        LargeNumber fixed = v;
        if (Amount(fixed, field)) p.SetValue(fixed);
        return true;
    }

    // The investors (every line's prestige) are the player's lasting
    // progress: one out of range makes the file damaged, so the backup loads.
    bool Investors(const LargeNumber& v, const std::string& field) {
        if (!std::isfinite(v.coefficient)) return Damaged(field + " is not a number");
        if (v.coefficient < 0.0) return Damaged(field + " is negative");
        if (Held(v).magnitude > SaveRepair::kMaxMagnitude)
            return Damaged(field + " is beyond any number of investors the game reaches");
        return true;
    }

    // Stock in transit, quest amounts, zero constants: a few
    // seconds of production at most, so an unreadable one becomes zero.
    void Transient(LargeNumber& n, const std::string& field, bool mustBeZero = false) {
        if (!std::isfinite(n.coefficient) || Held(n).magnitude > SaveRepair::kMaxMagnitude) {
            n = LargeNumber();
            Repaired(field + " was not a sound amount; set to 0");
            return;
        }
        if (mustBeZero && !n.IsZero()) {
            n = LargeNumber();
            Repaired(field + " is the zero constant; set to 0");
            return;
        }
        Amount(n, field);
    }
    void Transient(LNReactiveProperty& p, const std::string& field) {
        LargeNumber v = p.Value();
        const std::size_t before = _out.repairs.size();
        Transient(v, field);
        if (_out.repairs.size() != before) p.SetValue(v);
    }

    template <class Int>
    void AtLeast(Int& v, Int floor, const std::string& field) {
        if (v < floor) {
            Repaired(field + " was " + std::to_string(v) + "; set to " + std::to_string(floor));
            v = floor;
        }
    }
    template <class Int>
    void Clamp(Int& v, Int lo, Int hi, const std::string& field) {
        AtLeast(v, lo, field);
        if (v > hi) {
            Repaired(field + " was " + std::to_string(v) + "; set to " + std::to_string(hi));
            v = hi;
        }
    }
    bool Level(int32_t& v, int32_t floor, int32_t limit, const std::string& field) {
        if (v > limit)
            return Damaged(field + " " + std::to_string(v) + " is beyond any level the game reaches (" +
                           std::to_string(limit) + ")");
        AtLeast(v, floor, field);
        return true;
    }
    void Distance(float& v, float hi, const std::string& field) {
        if (!std::isfinite(v) || v < 0.0f || v > hi) {
            Repaired(field + " was out of range; set to 0");
            v = 0.0f;
        }
    }
    void Distance(ReactiveProperty<float>& p, float hi, const std::string& field) {
        float v = p.Value();
        Distance(v, hi, field);
        p.SetValue(v);
    }

private:
    // The value as normalisation leaves it. A magnitude already far out is
    // left alone: it is refused either way, and normalising could wrap it.
    static LargeNumber Held(const LargeNumber& n) {
        if (n.IsZero() || n.magnitude > SaveRepair::kMaxMagnitude + 1000 ||
            n.magnitude < -SaveRepair::kMaxMagnitude - 1000)
            return n;
        return LargeNumber::Fix(n.coefficient, n.magnitude);
    }

    // Negative amounts become 0 (no money ever goes below zero); a stored
    // pair off the normal form is normalised; a magnitude too small to matter
    // is 0. Returns whether it changed anything.
    bool Amount(LargeNumber& n, const std::string& field) {
        if (n.IsZero() && n.magnitude == 0) return false;
        if (n.coefficient < 0.0) {
            n = LargeNumber();
            Repaired(field + " was negative; set to 0");
            return true;
        }
        if (n.magnitude < -SaveRepair::kMaxMagnitude || n.IsZero()) {
            n = LargeNumber();
            Repaired(field + " was vanishingly small; set to 0");
            return true;
        }
        if (n.coefficient < 1.0 || n.coefficient >= 1000.0) {
            n = LargeNumber::Fix(n.coefficient, n.magnitude);
            Repaired(field + " was not normalised");
            return true;
        }
        return false;
    }

    SaveCheck& _out;
};

bool CheckPorter(Checker& c, PorterState& p, const std::string& name, const SaveLimits& limits) {
    c.Transient(p.porterMoney, name + ".porterMoney");
    if (!c.Level(p.porterLevel, 0, limits.carrierLevel, name + ".porterLevel")) return false;
    c.Distance(p.progressDistance, SaveRepair::kMaxProgressDistance, name + ".progressDistance");
    c.Transient(p.zeroLN, name + ".zeroLN", true);
    c.Distance(p.startTimeDelay, 3600.0f, name + ".startTimeDelay");
    // Offline time is settled at load from the save time; a stored remainder
    // beyond a year is not one the game leaves.
    c.Distance(p.simulatedTime, 366.0f * 86400.0f, name + ".simulatedTime");
    c.Transient(p.offlineCapacitor, name + ".offlineCapacitor");
    return true;
}

}  // namespace

SaveLimits SaveLimits::For(const GameSettings* settings) {
    int32_t lineLevel = SettingsLoader::kLastMilestoneLevel;
    int32_t carrierLevel = SettingsLoader::kMaxCarrierLevel;
    // Every warehouse level from 2 on could hire one more.
    std::size_t men = static_cast<std::size_t>(SettingsLoader::kMaxCarrierLevel);
    if (settings) {
        if (!settings->milestones.empty()) lineLevel = settings->milestones.back().level;
        for (const auto* table :
             {&settings->porterSettings.porterMilestones, &settings->deliveryManSettings.capacityMilestones}) {
            if (!table->empty()) carrierLevel = std::max(carrierLevel, table->back().levelMax);
        }
        men = settings->deliveryManSettings.incrementPorterMilestones.size() + 1;
    }
    SaveLimits l{};
    l.lineLevel = lineLevel * kMargin;
    l.carrierLevel = carrierLevel * kMargin;
    l.deliveryMen = men * kMargin;
    l.boosters = SaveRepair::kMaxBoosters;
    l.boosterFactor = SaveRepair::kMaxBoosterFactor;
    return l;
}

SaveCheck SaveRepair::Repair(GameState& g, int64_t now, const GameSettings* settings) {
    SaveCheck out;
    Checker c(out);
    const SaveLimits limits = SaveLimits::For(settings);

    // Lists far longer than the game makes mean the file is not the game's.
    if (g.catwalkStates && g.catwalkStates->size() > kMaxLines) {
        c.Damaged("catwalkStates holds " + std::to_string(g.catwalkStates->size()) + " lines; the game has " +
                  std::to_string(kMaxLines));
        return out;
    }
    if (g.deliveryManStates && g.deliveryManStates->size() > limits.deliveryMen) {
        c.Damaged("deliveryManStates holds " + std::to_string(g.deliveryManStates->size()) +
                  " delivery men; the game hires at most " + std::to_string(limits.deliveryMen / SaveLimits::kMargin));
        return out;
    }
    if (g.finiteBoosters.size() > limits.boosters) {
        c.Damaged("finiteBoosters holds " + std::to_string(g.finiteBoosters.size()) + " boosters");
        return out;
    }
    if (!c.OwnedAmount(g.playerMoney, "playerMoney") || !c.OwnedAmount(g.buildRocketProgress, "buildRocketProgress"))
        return out;
    c.Transient(g.zeroLN, "zeroLN", true);

    if (g.catwalkStates) {
        auto& lines = *g.catwalkStates;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) lines[i] = std::make_unique<CatwalkState>();
            CatwalkState& l = *lines[i];
            const std::string name = "catwalkStates[" + std::to_string(i) + "]";
            c.Transient(l.catwalkMoney, name + ".catwalkMoney");
            if (!c.Level(l.upgradeLevel, 0, limits.lineLevel, name + ".upgradeLevel")) return out;
            if (!c.Level(l.levelCount, 0, limits.lineLevel, name + ".levelCount")) return out;
            c.AtLeast(l.started_at, 0, name + ".started_at");
            // The line system finds lines by id; the list is in id order.
            if (l.id != static_cast<int32_t>(i)) {
                c.Repaired(name + ".id was " + std::to_string(l.id) + "; set to its place " + std::to_string(i));
                l.id = static_cast<int32_t>(i);
            }
            // The investors are what the launches earned: kept, never zeroed.
            if (!c.Investors(l.prestige, name + ".prestige")) return out;
            c.Transient(l.zeroLN, name + ".zeroLN", true);
        }
    }

    if (g.porterState) {
        if (g.porterState->isDeliveryMan) {
            c.Repaired("porterState.isDeliveryMan was true; the lift is not a delivery man");
            g.porterState->isDeliveryMan = false;
        }
        if (!CheckPorter(c, *g.porterState, "porterState", limits)) return out;
    }
    if (g.deliveryManStates) {
        auto& men = *g.deliveryManStates;
        for (std::size_t i = 0; i < men.size(); ++i) {
            if (!men[i]) men[i] = std::make_unique<PorterState>();
            const std::string name = "deliveryManStates[" + std::to_string(i) + "]";
            if (!CheckPorter(c, *men[i], name, limits)) return out;
            if (men[i]->id != static_cast<int32_t>(i)) {
                c.Repaired(name + ".id was " + std::to_string(men[i]->id) + "; set to its place " + std::to_string(i));
                men[i]->id = static_cast<int32_t>(i);
            }
        }
    }
    if (g.DeliveryState) {
        c.Transient(g.DeliveryState->warehousMoney, "DeliveryState.warehousMoney");
        c.Transient(g.DeliveryState->zeroLN, "DeliveryState.zeroLN", true);
    }

    // A save time before the game existed or in the future would make the
    // offline time negative or decades long: no credit for it.
    const int64_t clampedNow = std::clamp<int64_t>(now, 0, INT32_MAX);
    if (g.file_updated_time < kEarliestSaveTime || g.file_updated_time > clampedNow) {
        c.Repaired("file_updated_time " + std::to_string(g.file_updated_time) +
                   " lay before the game's first day or after now; set to now, no time away is paid");
        g.file_updated_time = static_cast<int32_t>(clampedNow);
    }

    // A booster without a sound factor or duration cannot be applied.
    auto& boosters = g.finiteBoosters;
    for (std::size_t i = 0; i < boosters.size();) {
        FiniteBooster* b = boosters[i].get();
        const std::string name = "finiteBoosters[" + std::to_string(i) + "]";
        if (!b || !std::isfinite(b->coof) || b->coof <= 0.0f || b->coof > limits.boosterFactor || b->duration < 0 ||
            b->startTime < 0) {
            c.Repaired(name + " had no sound factor, start or duration; removed");
            boosters.erase(boosters.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        c.AtLeast(b->cost, 0, name + ".cost");
        c.AtLeast(b->count, 0, name + ".count");
        ++i;
    }

    if (g.questState) {
        QuestState& q = *g.questState;
        const int type = static_cast<int>(q.questType);
        if (type < 0 || type > kLastQuestType) {
            c.Repaired("questState.questType " + std::to_string(type) + " is no quest; set to undefined");
            q.questType = QuestType::undefined;
        }
        c.AtLeast(q.targetAmount, 0, "questState.targetAmount");
        c.AtLeast(q.currentAmount, 0, "questState.currentAmount");
        c.Transient(q.lnTargetAmount, "questState.lnTargetAmount");
        c.Transient(q.lnCurrentAmount, "questState.lnCurrentAmount");
    }

    c.Clamp(g.lineUpgradeCounter, 0, kMaxUpgradeCounter, "lineUpgradeCounter");
    c.Clamp(g.liftUpgradeCounter, 0, kMaxUpgradeCounter, "liftUpgradeCounter");
    c.Clamp(g.shopUpgradeCounter, 0, kMaxUpgradeCounter, "shopUpgradeCounter");
    // -1 is the finished rocket; anything lower restarts the count.
    if (g.rocketStageCount < -1) {
        c.Repaired("rocketStageCount " + std::to_string(g.rocketStageCount) + " is no stage; set to 0");
        g.rocketStageCount = 0;
    }
    if (settings && !settings->rocketStagesMilestones.empty() &&
        g.rocketStageCount >= static_cast<int32_t>(settings->rocketStagesMilestones.size())) {
        c.Repaired("rocketStageCount " + std::to_string(g.rocketStageCount) + " is past the last stage; set to -1");
        g.rocketStageCount = -1;
    }
    return out;
}

}  // namespace rf
