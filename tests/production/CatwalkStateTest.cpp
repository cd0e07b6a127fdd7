/*
 * Checks the money a CatwalkState holds: how taking, adding and clearing change the amount, and
 * when subscribers hear of it. The tests subscribe to catwalkMoney, call the state's methods, then
 * compare the amount and the number of announcements.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "common/TestNames.h"
#include "state/CatwalkState.h"

namespace rf {
namespace {

// Taking stock never leaves it below zero; emptying it always announces.
struct TakeCase {
    double stock;
    double amount;
    double left;
    int notifications;
    // Lets the test framework print a failing case as a readable sum.
    friend std::ostream& operator<<(std::ostream& os, const TakeCase& c) {
        return os << c.stock << " - " << c.amount << " -> " << c.left;
    }
};

class CatwalkStateTake : public ::testing::TestWithParam<TakeCase> {};

TEST_P(CatwalkStateTake, LeavesTheRestOrZero) {
    const TakeCase& c = GetParam();
    CatwalkState state;
    state.catwalkMoney.SetValue(LargeNumber(c.stock));
    int calls = 0;
    // Subscribed after the starting stock is set, so that change is not counted.
    const Subscription s = state.catwalkMoney.SubscribeChanges([&](const LargeNumber&) { ++calls; });

    state.DecrementAmount(LargeNumber(c.amount));
    EXPECT_EQ(state.Money(), LargeNumber(c.left));
    EXPECT_EQ(calls, c.notifications);
}

// Taking 250 from 100 leaves 0, not -150. Taking 5 from an empty stock changes nothing, yet one
// announcement is still expected.
INSTANTIATE_TEST_SUITE_P(Amounts, CatwalkStateTake,
                         ::testing::Values(TakeCase{100.0, 30.0, 70.0, 1}, TakeCase{100.0, 100.0, 0.0, 1},
                                           TakeCase{100.0, 250.0, 0.0, 1}, TakeCase{0.0, 5.0, 0.0, 1},
                                           TakeCase{2.5e9, 1.0e6, 2.499e9, 1}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.amount) + "OutOf" + testing::NumberName(p.param.stock);
                         });

TEST(CatwalkState, ClearAlwaysAnnouncesAndIncrementAccumulates) {
    CatwalkState state;
    std::vector<LargeNumber> seen;
    const Subscription s = state.catwalkMoney.SubscribeChanges([&](const LargeNumber& v) { seen.push_back(v); });
    state.ClearMoney();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].IsZero());

    // The second argument counts steps of a thousand, so this is 1.0001 million, or 1,000,100.
    // Adding 100 gives 1,000,200, hence the coefficient 1.0002. The two announcements seen are the
    // clear and the first addition.
    state.IncrementMoney(LargeNumber(1.0001, 2));
    state.IncrementMoney(LargeNumber(100.0));  // below the announced precision, still kept
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(state.Money().magnitude, 2);
    EXPECT_NEAR(state.Money().coefficient, 1.0002, 1e-12);
}

TEST(CatwalkState, AvailableOnceBought) {
    CatwalkState state;
    EXPECT_FALSE(state.IsAvailable());
    state.is_active = true;
    EXPECT_TRUE(state.IsAvailable());
}

}  // namespace
}  // namespace rf
