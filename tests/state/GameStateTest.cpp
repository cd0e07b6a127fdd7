/*
 * Pins down how GameState changes its money, rocket progress, boosters and delivery men, and what
 * is left after Dispose. Each test builds its own state, sets just the fields it needs and calls
 * one operation. Several starting values are picked so that a wrong rule, such as overwriting in
 * place of adding, would give a different result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "common/Amounts.h"
#include "common/TestNames.h"
#include "state/GameState.h"

namespace rf {
namespace {

using test::K;
using test::M;

TEST(GameStateTest, StartsEmptyWithAbsentRecords) {
    GameState g;
    EXPECT_TRUE(g.Money().IsZero());
    EXPECT_TRUE(g.buildRocketProgress.Value().IsZero());
    EXPECT_EQ(g.porterState, nullptr);
    // The lists are optionals: an absent list is a different state from an empty one.
    EXPECT_FALSE(g.catwalkStates.has_value());
    EXPECT_FALSE(g.deliveryManStates.has_value());
    EXPECT_EQ(g.DeliveryState, nullptr);
    EXPECT_EQ(g.questState, nullptr);
    EXPECT_TRUE(g.finiteBoosters.empty());
    EXPECT_EQ(g.adsBoosterTimeLeft.Value(), 0);
    EXPECT_EQ(g.SpecialRoll, nullptr);
    EXPECT_EQ(g.SpecialRollEffect, nullptr);
}

TEST(GameStateTest, SmallIncomeAccumulatesWithoutNotifyingAndLargerIncomeNotifies) {
    GameState g;
    g.playerMoney.SetValue(M(1.0001));
    int notified = 0;
    // Subscribed after the starting value is set, so that change is not counted; the zero below
    // also shows that subscribing by itself calls nothing.
    auto sub = g.playerMoney.SubscribeChanges([&](const LargeNumber&) { ++notified; });

    // 100 is 0.0001 of a million, so 1.0001 becomes 1.0002: the sum is kept even though no
    // subscriber hears of it.
    g.IncrementMoney(LargeNumber(100.0));
    EXPECT_NEAR(g.Money().coefficient, 1.0002, 1e-12);
    EXPECT_EQ(g.Money().magnitude, 2);
    EXPECT_EQ(notified, 0);

    // 1000 is 0.001 of a million, giving 1.0012 and the first notification.
    g.IncrementMoney(K(1));
    EXPECT_NEAR(g.Money().coefficient, 1.0012, 1e-12);
    EXPECT_EQ(notified, 1);
}

struct RocketCase {
    std::optional<int> questType;  // none: no quest record
    // Whether income is added to the rocket progress as well as to the money.
    bool counts;
};

class RocketProgress : public ::testing::TestWithParam<RocketCase> {};

TEST_P(RocketProgress, IncomeCountsOnlyFromTheFirstRocketStageOn) {
    GameState g;
    // Without a type questState stays null, and IncrementMoney must still pay out.
    if (GetParam().questType) {
        g.questState = std::make_unique<QuestState>();
        g.questState->questType = static_cast<QuestType>(*GetParam().questType);
    }
    // Starting at 1K tells adding from overwriting: 10K of income gives 11K when it counts and
    // leaves 1K when it does not.
    g.buildRocketProgress.SetValue(K(1));
    g.IncrementMoney(K(10));
    EXPECT_EQ(g.Money(), K(10));
    EXPECT_EQ(g.buildRocketProgress.Value(), GetParam().counts ? K(11) : K(1));
}

// 12 and 13 sit on either side of the threshold: the last type that does not count and the first
// that does.
INSTANTIATE_TEST_SUITE_P(GameState, RocketProgress,
                         ::testing::Values(RocketCase{std::nullopt, false}, RocketCase{0, false}, RocketCase{12, false},
                                           RocketCase{13, true}, RocketCase{17, true}),
                         [](const auto& p) {
                             return p.param.questType ? "Quest" + testing::NumberName(*p.param.questType)
                                                      : std::string("NoQuest");
                         });

TEST(GameStateTest, ClearMoneyLeavesTheCash) {
    GameState g;
    g.playerMoney.SetValue(K(5));
    g.ClearMoney();
    EXPECT_EQ(g.Money(), K(5));
}

TEST(GameStateTest, RemoveBoosterTakesOutOnlyThatBoosterAndHandsItBack) {
    GameState g;
    for (int i = 0; i < 3; ++i) {
        g.finiteBoosters.push_back(std::make_unique<FiniteBooster>());
        g.finiteBoosters.back()->id = i;
    }
    // The list owns the booster; the raw pointer stays usable after removal because ownership
    // passes to the returned unique_ptr.
    FiniteBooster* middle = g.finiteBoosters[1].get();

    std::unique_ptr<FiniteBooster> removed = g.RemoveBooster(*middle);
    EXPECT_EQ(removed.get(), middle);
    ASSERT_EQ(g.finiteBoosters.size(), 2u);
    EXPECT_EQ(g.finiteBoosters[0]->id, 0);
    EXPECT_EQ(g.finiteBoosters[1]->id, 2);

    // Never put into the list, so the result is null and nothing is removed.
    FiniteBooster stranger;
    EXPECT_EQ(g.RemoveBooster(stranger), nullptr);
    EXPECT_EQ(g.finiteBoosters.size(), 2u);
}

TEST(GameStateTest, AdsBoosterStoppedSetsTimeAndResetsCounter) {
    GameState g;
    g.adsCounter = 4;
    // A negative time is stored as given, not clamped to zero.
    g.AdsBoosterStopped(-3);
    EXPECT_EQ(g.adsBoosterTimeLeft.Value(), -3);
    EXPECT_EQ(g.adsCounter, 0);
}

TEST(GameStateTest, NewDeliveryManCopiesTheLastOneAndTakesTheNextId) {
    GameState g;
    g.deliveryManStates.emplace();
    auto first = std::make_unique<PorterState>();
    first->isDeliveryMan = true;
    first->id = 0;
    first->porterLevel = 2;
    auto last = std::make_unique<PorterState>();
    last->isDeliveryMan = true;
    // The gap between ids 0 and 4 shows that the new id is the last one plus one (5), not the
    // list's size (2).
    last->id = 4;
    last->porterLevel = 7;
    last->is_auto = true;
    // Money and delay are set to non-zero values so that copying them by mistake would show below.
    last->porterMoney.SetValue(K(3));
    last->startTimeDelay = 1.5f;
    // Taken before the move. Growing the vector may relocate its unique_ptrs, but not the objects
    // they point to.
    PorterState* firstAddress = first.get();
    g.deliveryManStates->push_back(std::move(first));
    g.deliveryManStates->push_back(std::move(last));

    PorterState& created = g.CreateNewDeliveryManState();

    ASSERT_EQ(g.deliveryManStates->size(), 3u);
    EXPECT_EQ(&created, g.deliveryManStates->back().get());
    EXPECT_EQ(g.deliveryManStates->front().get(), firstAddress);  // carriers keep these
    EXPECT_TRUE(created.isDeliveryMan);
    EXPECT_EQ(created.id, 5);
    EXPECT_EQ(created.porterLevel, 7);
    EXPECT_TRUE(created.is_auto);
    // Only level and manager are copied.
    EXPECT_TRUE(created.Money().IsZero());
    EXPECT_EQ(created.startTimeDelay, 0.0f);
}

TEST(GameStateTest, NewDeliveryManNeedsOneToCopy) {
    GameState g;
    EXPECT_THROW(g.CreateNewDeliveryManState(), std::logic_error);
    // First the list was absent, now it is present but empty; both throw, and the failed call must
    // not leave an entry behind.
    g.deliveryManStates.emplace();
    EXPECT_THROW(g.CreateNewDeliveryManState(), std::logic_error);
    EXPECT_TRUE(g.deliveryManStates->empty());
}

TEST(GameStateTest, DisposeDropsLiftQuestAndLists) {
    GameState g;
    g.porterState = std::make_unique<PorterState>();
    g.questState = std::make_unique<QuestState>();
    g.catwalkStates.emplace();
    g.catwalkStates->push_back(std::make_unique<CatwalkState>());
    g.deliveryManStates.emplace();
    g.deliveryManStates->push_back(std::make_unique<PorterState>());
    // Set to show that the cash outlives Dispose, while both lists go back to absent and not
    // merely empty.
    g.playerMoney.SetValue(K(2));

    g.Dispose();

    EXPECT_EQ(g.porterState, nullptr);
    EXPECT_EQ(g.questState, nullptr);
    EXPECT_FALSE(g.catwalkStates.has_value());
    EXPECT_FALSE(g.deliveryManStates.has_value());
    EXPECT_EQ(g.Money(), K(2));
}

}  // namespace
}  // namespace rf
