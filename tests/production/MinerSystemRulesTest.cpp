/*
 * Checks, on started systems, how a line's worker count sets its period factor and earning
 * fraction, and how the income of managed lines adds up. Each test writes a saved game before it
 * calls Start, so the lines take their first state from the save. Later changes go through the
 * line objects, and the results are read back from the line, the system or the game state.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MinerSystemFixture.h"

namespace rf::test {
namespace {

// Worker counts against the fixture's milestones (10 workers: 2 rolls,
// 25 workers: 3 rolls) on a line whose base period is 2 s.
struct MilestoneCase {
    int workers;
    double periodFactor;
    float earningFraction;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages
// instead of dumping the struct's bytes.
void PrintTo(const MilestoneCase& c, std::ostream* os) {
    *os << c.workers << " workers";
}

class MinerSystemMilestones : public MinerSystemFixture, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(MinerSystemMilestones, LoadedWorkerCountSetsThePeriodFactorAndEarningFraction) {
    const MilestoneCase& c = GetParam();
    auto saved = NewGame();
    Buy(*saved, 0, /*automatic=*/false, c.workers);
    WriteSave(*saved);
    Start();
    // With 25 workers the expected period is 2.0 * (1/3), about 0.667 s. The case's factor is
    // rounded as a float before it is widened, so the double comparison meets the same rounding.
    EXPECT_DOUBLE_EQ(Line(0).GetCurrentPeriod().Value(), 2.0 * c.periodFactor);
    EXPECT_EQ(Line(0).GetMinerSettings().EarningReceiveFraction, c.earningFraction);
}

// The factor is 1/n and the fraction n/10 + 1, both in single precision.
INSTANTIATE_TEST_SUITE_P(Counts, MinerSystemMilestones,
                         ::testing::Values(MilestoneCase{1, 1.0, 1.1f}, MilestoneCase{9, 1.0, 1.1f},
                                           MilestoneCase{10, static_cast<double>(1.0f / 2.0f), 1.2f},
                                           MilestoneCase{24, static_cast<double>(1.0f / 2.0f), 1.2f},
                                           MilestoneCase{25, static_cast<double>(1.0f / 3.0f), 1.3f},
                                           MilestoneCase{40, static_cast<double>(1.0f / 3.0f), 1.3f}),
                         [](const ::testing::TestParamInfo<MilestoneCase>& param) {
                             return std::to_string(param.param.workers) + "Workers";
                         });

using MinerSystemRules = MinerSystemFixture;

TEST_F(MinerSystemRules, ReachingALaterMilestoneReplacesTheRollFactor) {
    auto saved = NewGame();
    Buy(*saved, 0, /*automatic=*/false, 9);
    WriteSave(*saved);
    MinerSystem& lines = Start();
    int saveRequests = 0;
    // Counting starts after Start, so the total of 2 below holds only the requests from the two
    // increments.
    const Subscription watch = lines.GetNeedSaveRP().SubscribeChanges([&](const bool&) { ++saveRequests; });
    MinerGenerator& line = Line(0);

    // 9 + 1 = 10 workers reach the first milestone: the factor 1/2 turns 2 s into 1 s.
    line.IncrementMinerCount(1);
    EXPECT_DOUBLE_EQ(line.GetCurrentPeriod().Value(), 1.0);
    EXPECT_EQ(line.GetMinerSettings().EarningReceiveFraction, 1.2f);

    // 10 + 15 = 25 workers. The factor 1/3 takes the place of 1/2; were the two multiplied, the
    // period would be about 0.33 s instead of 0.67 s.
    line.IncrementMinerCount(15);
    EXPECT_DOUBLE_EQ(line.GetCurrentPeriod().Value(), 2.0 * static_cast<double>(1.0f / 3.0f));
    EXPECT_EQ(line.GetMinerSettings().EarningReceiveFraction, 1.3f);
    EXPECT_EQ(saveRequests, 2);

    // The earning fraction decides the payout: a manual cycle from empty
    // capacitors is paid at 1.3 periods.
    line.Activate();
    const float period = static_cast<float>(line.GetCurrentPeriod().Value());
    // 1.25 periods fall short of 1.3, and the next 0.1 brings 1.35. At the earlier fraction of 1.2
    // this first update would already pay.
    lines.Update(period * 1.25f);
    EXPECT_TRUE(LineState(Game(), 0).Money().IsZero());
    lines.Update(period * 0.1f);
    EXPECT_FALSE(LineState(Game(), 0).Money().IsZero());
}

TEST_F(MinerSystemRules, ManagedIncomeSumsOnlyBoughtLinesRunByAManager) {
    auto saved = NewGame();
    Buy(*saved, 0, /*automatic=*/true);
    Buy(*saved, 1, /*automatic=*/false);
    Buy(*saved, 2, /*automatic=*/true, 5);
    WriteSave(*saved);
    MinerSystem& lines = Start();
    const auto aps = [&](int id) { return Line(id).GetAps(); };
    EXPECT_EQ(aps(0), LargeNumber(5.0));  // 10 per 2-second cycle
    EXPECT_EQ(lines.IdleApsSum().Value(), aps(0) + aps(2));

    Line(1).SetAutomaticMiner(true);
    EXPECT_EQ(lines.IdleApsSum().Value(), aps(0) + aps(1) + aps(2));

    Line(3).SetAutomaticMiner(true);  // automatic but not bought
    EXPECT_EQ(lines.IdleApsSum().Value(), aps(0) + aps(1) + aps(2));

    const LargeNumber before = lines.IdleApsSum().Value();
    Line(2).IncrementMinerCount(1);
    // Without this check the sum below could also match if the sixth worker had changed neither
    // side.
    EXPECT_NE(lines.IdleApsSum().Value(), before);
    EXPECT_EQ(lines.IdleApsSum().Value(), aps(0) + aps(1) + aps(2));
}

TEST_F(MinerSystemRules, ManagedIncomeIsZeroWithoutManagers) {
    auto saved = NewGame();
    Buy(*saved, 0);
    WriteSave(*saved);
    MinerSystem& lines = Start();
    EXPECT_TRUE(lines.IdleApsSum().Value().IsZero());
    // The sum follows the new manager at once, with no Update in between.
    Line(0).SetAutomaticMiner(true);
    EXPECT_EQ(lines.IdleApsSum().Value(), LargeNumber(5.0));
}

}  // namespace
}  // namespace rf::test
