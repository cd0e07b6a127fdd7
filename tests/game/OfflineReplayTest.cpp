#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "state/FiniteBooster.h"
#include "transport/OfflineReplay.h"

namespace rf::testing {
namespace {

// What limits the money that reaches the cash during the absence.
enum class Limit { None, Lift, Men, Lines };

// Which part of the absence the ads booster (factor 2) still covered.
enum class Booster { None, All, Part, EndedBefore };

struct Factory {
    const char* name;
    int lines;  // lines 0 .. lines - 1 bought
    int workers;
    bool lineManagers;
    double lineStock;  // in every bought line when the player left
    int liftLevel;
    bool liftManager;
    int men;
    int menLevel;
    bool menManager;
    double warehouseStock;
    Booster booster;
    Limit limit;
};

// Everything the settlement leaves behind.
struct Outcome {
    LargeNumber cash;
    LargeNumber warehouse;
    std::vector<LargeNumber> lines;
    struct Carrier {
        StateNames state;
        float distance;
        LargeNumber load;
        int64_t countedCycles;
    };
    std::vector<Carrier> carriers;
    LargeNumber minedOffline;
    bool welcomeBack = false;
};

class OfflineReplayTest : public GameFixture {
protected:
    // The factory as saved `secondsAway` before the clock starts.
    static std::unique_ptr<GameState> Saved(const Factory& f, int secondsAway) {
        auto saved = std::make_unique<GameState>();
        SaveManager::CompleteState(*saved);
        const auto leftAt = static_cast<int32_t>(kGameStart - secondsAway);
        saved->file_updated_time = leftAt;
        for (int i = 0; i < f.lines; ++i) {
            CatwalkState& line = *(*saved->catwalkStates)[static_cast<std::size_t>(i)];
            line.is_active = true;
            line.is_auto = f.lineManagers;
            line.levelCount = f.workers;
            line.catwalkMoney.SetValue(LargeNumber(f.lineStock));
        }
        for (auto& line : *saved->catwalkStates) line->lastSaveTime = leftAt;
        saved->porterState->porterLevel = f.liftLevel;
        saved->porterState->is_auto = f.liftManager;
        PorterState& first = *saved->deliveryManStates->front();
        first.porterLevel = f.menLevel;
        first.is_auto = f.menManager;
        while (static_cast<int>(saved->deliveryManStates->size()) < f.men) saved->CreateNewDeliveryManState();
        saved->DeliveryState->warehousMoney.SetValue(LargeNumber(f.warehouseStock));
        if (f.booster != Booster::None) {
            auto booster = std::make_unique<FiniteBooster>();
            booster->id = GlobalConstant::adsId;
            booster->coof = 2.0f;
            // Started 100 s before the player left.
            booster->startTime = leftAt - 100;
            booster->duration = f.booster == Booster::All    ? secondsAway + 1000
                                : f.booster == Booster::Part ? 100 + secondsAway / 2
                                                             : 50;
            saved->finiteBoosters.push_back(std::move(booster));
        }
        return saved;
    }

    // The lift, then the delivery men.
    std::vector<const Porter*> Carriers() {
        std::vector<const Porter*> carriers{&Lift()};
        for (const Porter* man : game->Delivery().DeliveryManPorters()) carriers.push_back(man);
        return carriers;
    }

    // Loads the saved factory and settles its absence as the controller's
    // first frame does, without a live frame after it.
    Outcome Settle(const Factory& f, int secondsAway, OfflineReplay replay) {
        game.reset();
        WriteSave(*Saved(f, secondsAway));
        Start();
        game->Delivery().SetOfflineReplay(replay);
        game->Controller().Start();
        Outcome o;
        o.cash = Cash();
        o.warehouse = State().DeliveryState->Money();
        for (const auto& line : *State().catwalkStates) o.lines.push_back(line->Money());
        for (const Porter* carrier : Carriers()) {
            o.carriers.push_back({carrier->GetStateName(), carrier->State().progressDistance.Value(),
                                  carrier->State().Money(), carrier->CountedCycles()});
        }
        const auto& settled = game->Controller().LastOfflineSettlement();
        if (settled) {
            o.minedOffline = settled->result.minedOffline;
            o.welcomeBack = settled->welcomeBack;
        }
        return o;
    }
};

LargeNumber Sum(const std::vector<LargeNumber>& amounts) {
    LargeNumber sum;
    for (const LargeNumber& a : amounts) sum = sum + a;
    return sum;
}

const Factory kFactories[] = {
    // Busy lines, a slow lift, delivery men faster than it.
    {"LiftLimited", 5, 60, true, 0.0, 1, true, 2, 1, true, 0.0, Booster::All, Limit::Lift},
    // A big lift, one slow delivery man.
    {"MenLimited", 5, 60, true, 0.0, 150, true, 1, 1, true, 0.0, Booster::Part, Limit::Men},
    // One small line, fast carriers.
    {"LinesLimited", 1, 1, true, 0.0, 60, true, 3, 30, true, 0.0, Booster::EndedBefore, Limit::Lines},
    // Manual lines: only the stock they held moves.
    {"ManualLines", 3, 20, false, 5000.0, 10, true, 2, 5, true, 0.0, Booster::None, Limit::Lines},
    // The lift drains line after line, each visit going deeper.
    {"LiftDrainsLineAfterLine", 12, 1, false, 40000.0, 20, true, 5, 40, true, 0.0, Booster::Part, Limit::Lines},
    // No lift manager: the men carry what the warehouse held.
    {"NoLiftManager", 4, 30, true, 0.0, 5, false, 2, 3, true, 9.0e5, Booster::All, Limit::Lift},
    // Thirty lines, the lift and five delivery men.
    {"ThirtyLinesFiveMen", 30, 25, true, 0.0, 40, true, 5, 60, true, 0.0, Booster::None, Limit::Lift},
};

const int kAbsences[] = {61, 3600, 8 * 3600, 86400};

class OfflineReplayTableTest : public OfflineReplayTest,
                               public ::testing::WithParamInterface<std::tuple<Factory, int>> {};

TEST_P(OfflineReplayTableTest, CountingCyclesGivesTheStepByStepResult) {
    const auto& [f, secondsAway] = GetParam();
    const Outcome plain = Settle(f, secondsAway, OfflineReplay::StepByStep);

    // The table covers what it says it does, by a day away.
    const bool linesLeft = !Sum(plain.lines).IsZero();
    const bool aDay = secondsAway == 86400;
    switch (aDay ? f.limit : Limit::None) {
        case Limit::Lift:
            EXPECT_TRUE(linesLeft) << "the lines keep stock the lift could not carry";
            break;
        case Limit::Men:
            EXPECT_FALSE(plain.warehouse.IsZero()) << "the warehouse keeps stock the men could not carry";
            break;
        case Limit::Lines:
            EXPECT_FALSE(linesLeft) << "the lift carried every line's stock";
            break;
        case Limit::None:
            break;
    }
    EXPECT_GT(plain.minedOffline, LargeNumber{});

    const Outcome counted = Settle(f, secondsAway, OfflineReplay::CountCycles);
    EXPECT_EQ(counted.cash, plain.cash);
    EXPECT_EQ(counted.minedOffline, plain.minedOffline);
    EXPECT_EQ(counted.welcomeBack, plain.welcomeBack);
    EXPECT_EQ(counted.warehouse, plain.warehouse);
    ASSERT_EQ(counted.lines.size(), plain.lines.size());
    for (std::size_t i = 0; i < plain.lines.size(); ++i) EXPECT_EQ(counted.lines[i], plain.lines[i]) << "line " << i;
    ASSERT_EQ(counted.carriers.size(), plain.carriers.size());
    for (std::size_t i = 0; i < plain.carriers.size(); ++i) {
        SCOPED_TRACE(i == 0 ? std::string("the lift") : "delivery man " + std::to_string(i - 1));
        EXPECT_EQ(counted.carriers[i].state, plain.carriers[i].state);
        EXPECT_NEAR(counted.carriers[i].distance, plain.carriers[i].distance, 1e-4);
        EXPECT_EQ(counted.carriers[i].load, plain.carriers[i].load);
        EXPECT_EQ(plain.carriers[i].countedCycles, 0);
    }
    // Where a carrier limits the flow it repeats full cycles, and those are
    // counted rather than stepped.
    if (aDay && f.limit != Limit::Lines) {
        int64_t countedCycles = 0;
        for (const auto& carrier : counted.carriers) countedCycles += carrier.countedCycles;
        EXPECT_GT(countedCycles, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Factories, OfflineReplayTableTest,
                         ::testing::Combine(::testing::ValuesIn(kFactories), ::testing::ValuesIn(kAbsences)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::to_string(std::get<1>(param.param)) + "s";
                         });

// The running time is a double: a year in the steady cycle brings in what
// 365 days do, not the 6 % less of a time counted in floats.
TEST_F(OfflineReplayTest, AYearBringsInThreeHundredSixtyFiveDays) {
    const Factory& steady = kFactories[0];
    const Outcome day = Settle(steady, 86400, OfflineReplay::CountCycles);
    const Outcome year = Settle(steady, 365 * 86400, OfflineReplay::CountCycles);
    const double ratio = (year.minedOffline / day.minedOffline).Standard();
    EXPECT_NEAR(ratio, 365.0, 365.0 * 0.001);
}

}  // namespace
}  // namespace rf::testing
