/*
 * Checks the rules of the state records for money and quests. The money tests run the same steps
 * over the delivery, porter and game states by way of a small table of functions, and watch both
 * the value held and how often subscribers are told. Taking money away stops at zero, while
 * clearing empties two of the holders and leaves the third alone. The quest tests follow the chain
 * of quest types and the announcement of progress.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "common/Amounts.h"
#include "common/TestNames.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PorterState.h"
#include "state/QuestState.h"

namespace rf {
namespace {

using test::K;
using test::M;

// The three money holders share the decrement rule; each is reached through
// the operations it really has.
struct Holder {
    std::string name;
    // Returns a reference to the live property, so setting a value through it changes the state
    // object itself.
    std::function<LNReactiveProperty&()> property;
    std::function<void(const LargeNumber&)> decrement;
    std::function<void()> clear;
};

class MoneyHolders : public ::testing::Test {
protected:
    // The functions capture the fixture and work on its members, so the list must not outlive the
    // test. State carries over between calls.
    std::vector<Holder> Holders() {
        return {
            {"DeliveryState", [this]() -> LNReactiveProperty& { return delivery.warehousMoney; },
             [this](const LargeNumber& a) { delivery.DecrementAmount(a); }, [this] { delivery.ClearMoney(); }},
            {"PorterState", [this]() -> LNReactiveProperty& { return porter.porterMoney; },
             [this](const LargeNumber& a) { porter.DecrementAmount(a); }, [this] { porter.ClearMoney(); }},
            {"GameState", [this]() -> LNReactiveProperty& { return game.playerMoney; },
             [this](const LargeNumber& a) { game.DecrementAmount(a); }, [this] { game.ClearMoney(); }},
        };
    }

    DeliveryState delivery;
    PorterState porter;
    GameState game;
};

struct DecrementCase {
    const char* label;
    LargeNumber start;
    LargeNumber amount;
    LargeNumber expected;
    // Tells whether subscribers hear of the change, which is separate from whether the value
    // changes.
    bool notifies;
};

class Decrement : public MoneyHolders, public ::testing::WithParamInterface<DecrementCase> {};

TEST_P(Decrement, NeverBelowZeroAndNotifiesWhenTakenToZero) {
    const DecrementCase& c = GetParam();
    for (Holder& h : Holders()) {
        SCOPED_TRACE(h.name);
        // Set before subscribing, so that this change is not counted among the notifications.
        h.property().SetValue(c.start);
        int notified = 0;
        auto sub = h.property().SubscribeChanges([&](const LargeNumber&) { ++notified; });
        h.decrement(c.amount);
        EXPECT_EQ(h.property().Value(), c.expected);
        EXPECT_GE(h.property().Value().coefficient, 0.0);
        EXPECT_EQ(notified, c.notifies ? 1 : 0);
    }
}

// Taking from zero still notifies although the value stays the same. In the last case 100 is
// really taken off, M(1.0001) becoming M(1.0), yet nobody is told because the change is too small
// to show.
INSTANTIATE_TEST_SUITE_P(Records, Decrement,
                         ::testing::Values(DecrementCase{"more than held", K(5), K(7), LargeNumber{}, true},
                                           DecrementCase{"again at zero", LargeNumber{}, K(7), LargeNumber{}, true},
                                           DecrementCase{"exactly all", K(5), K(5), LargeNumber{}, true},
                                           DecrementCase{"part", K(5), K(2), K(3), true},
                                           DecrementCase{"below the shown precision", M(1.0001), LargeNumber(100.0),
                                                         M(1.0), false}),
                         [](const auto& param) {
                             // GoogleTest allows no spaces in the names of test cases, so "more
                             // than held" becomes "more_than_held".
                             std::string s = param.param.label;
                             for (char& ch : s) {
                                 if (ch == ' ') ch = '_';
                             }
                             return s;
                         });

TEST_F(MoneyHolders, DecrementTakesExactlyZeroNotAnUnderflowResidue) {
    delivery.warehousMoney.SetValue(K(5));
    delivery.DecrementAmount(K(7));
    EXPECT_EQ(delivery.Money().coefficient, 0.0);
    // The magnitude is checked too, because a zero coefficient alone would not show a leftover
    // exponent.
    EXPECT_EQ(delivery.Money().magnitude, 0);
}

TEST_F(MoneyHolders, CarrierAndWarehouseClearToZeroWithForcedNotificationButCashStays) {
    for (Holder& h : Holders()) {
        SCOPED_TRACE(h.name);
        // Starting from zero as well shows that clearing notifies even when there is nothing to
        // clear.
        for (const LargeNumber& start : {K(5), LargeNumber{}}) {
            h.property().SetValue(start);
            int notified = 0;
            auto sub = h.property().SubscribeChanges([&](const LargeNumber&) { ++notified; });
            h.clear();
            // ClearMoney on the game state is expected to do nothing: same value, no notification.
            if (h.name == "GameState") {
                EXPECT_EQ(h.property().Value(), start);
                EXPECT_EQ(notified, 0);
            } else {
                EXPECT_TRUE(h.property().Value().IsZero());
                EXPECT_EQ(notified, 1);
            }
        }
    }
}

TEST_F(MoneyHolders, ClearingIgnoresADamagedZeroConstant) {
    // Were either class to use this member as its zero, clearing would leave K(9) behind instead
    // of nothing.
    delivery.zeroLN = K(9);
    porter.zeroLN = K(9);
    delivery.warehousMoney.SetValue(K(5));
    porter.porterMoney.SetValue(K(5));
    delivery.ClearMoney();
    porter.ClearMoney();
    // Filled again so that the decrement takes its own path to zero: K(6) from K(5) is more than
    // is held.
    porter.porterMoney.SetValue(K(5));
    porter.DecrementAmount(K(6));
    EXPECT_TRUE(delivery.Money().IsZero());
    EXPECT_TRUE(porter.Money().IsZero());
}

TEST_F(MoneyHolders, IncreasesAddToTheHeldValue) {
    delivery.IncrementMoney(K(2));
    delivery.IncrementMoney(K(3));
    porter.IncrementAmount(K(4));
    EXPECT_EQ(delivery.Money(), K(5));
    EXPECT_EQ(porter.Money(), K(4));
    EXPECT_TRUE(delivery.IsAvailable());
    // The game state is available although this test gave it no money.
    EXPECT_TRUE(game.IsAvailable());
}

struct NextQuestCase {
    // A plain int, so that values outside the chain can be tried too.
    int from;
    QuestType expected;
};

class NextQuest : public ::testing::TestWithParam<NextQuestCase> {};

TEST_P(NextQuest, FollowsTheChainAndEndsAfterTheLastRocketStage) {
    QuestState q;
    q.questType = static_cast<QuestType>(GetParam().from);
    EXPECT_EQ(q.GetNextQuestType(), GetParam().expected);
}

// 16 still leads to the fifth stage, and from 17 on the answer is undefined. Negative values must
// not enter the chain at its start, and INT_MAX has no successor, since adding one would overflow.
INSTANTIATE_TEST_SUITE_P(
    Records, NextQuest,
    ::testing::Values(NextQuestCase{0, QuestType::produce_rolls_3x},
                      NextQuestCase{1, QuestType::deliver_rolls_to_shop_1x},
                      NextQuestCase{12, QuestType::build_rocket_stage_1},
                      NextQuestCase{16, QuestType::build_rocket_stage_5}, NextQuestCase{17, QuestType::undefined},
                      NextQuestCase{18, QuestType::undefined}, NextQuestCase{-1, QuestType::undefined},
                      NextQuestCase{-5, QuestType::undefined}, NextQuestCase{INT_MAX, QuestType::undefined}),
    [](const auto& p) { return "After" + testing::NumberName(p.param.from); });

TEST(QuestStateTest, SetCurrentAmountAnnouncesEvenARepeatedValue) {
    QuestState q;
    std::vector<int32_t> seen;
    auto sub = q.currentAmountR.SubscribeChanges([&](const int32_t& v) { seen.push_back(v); });
    q.SetCurrentAmount(3);
    // The same value again: a property that reported only differences would leave one entry in the
    // list instead of two.
    q.SetCurrentAmount(3);
    EXPECT_EQ(q.currentAmount, 3);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 3}));
}

}  // namespace
}  // namespace rf
