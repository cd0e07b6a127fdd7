/*
 * Checks that counts turn into earned achievements, an income factor and a record that can be
 * restored. The tests fill AchievementCounts by kind, pass them to Check with a number that is
 * stored in the record, and read the result back by row index in kTable. Earned state lives in the
 * rules object and leaves it through Record(), so it survives falling counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "progress/Achievements.h"

namespace rf {
namespace {

AchievementSettings Row(const char* id, AchievementKind kind, LargeNumber target, double reward) {
    AchievementSettings a;
    a.id = id;
    a.title = id;
    a.kind = kind;
    a.target = target;
    a.rewardPercent = reward;
    return a;
}

// Row order matters: IsEarned and Progress take the row index. The second LargeNumber argument
// counts powers of a thousand, so (1.0, 10) is 1e30.
const std::vector<AchievementSettings> kTable{
    Row("five_workers", AchievementKind::line_workers, LargeNumber(5.0), 1.0),
    Row("two_lines", AchievementKind::lines_owned, LargeNumber(2.0), 2.0),
    Row("a_lot_of_cash", AchievementKind::cash_earned, LargeNumber(1.0, 10), 5.0),
};

TEST(Achievements, EachIsEarnedOnceWhenItsCountReachesTheTarget) {
    Achievements rules(kTable, {});
    AchievementCounts counts;
    counts[AchievementKind::line_workers] = LargeNumber(4.0);
    EXPECT_EQ(rules.Check(counts, 100), 0);
    EXPECT_FALSE(rules.IsEarned(0));
    EXPECT_EQ(rules.IncomeFactor(), 1.0);

    counts[AchievementKind::line_workers] = LargeNumber(5.0);
    EXPECT_EQ(rules.Check(counts, 101), 1);
    EXPECT_TRUE(rules.IsEarned(0));
    EXPECT_EQ(rules.Check(counts, 102), 0) << "once";
    counts[AchievementKind::line_workers] = LargeNumber(2.0);
    EXPECT_EQ(rules.Check(counts, 103), 0);
    EXPECT_TRUE(rules.IsEarned(0)) << "kept when the count falls (a new run)";

    // Two at once, in the table's order; the rewards add up.
    counts[AchievementKind::lines_owned] = LargeNumber(3.0);
    counts[AchievementKind::cash_earned] = LargeNumber(2.0, 10);
    EXPECT_EQ(rules.Check(counts, 104), 2);
    EXPECT_EQ(rules.EarnedCount(), 3);
    // Rewards are summed, not compounded: 1 + (1 + 2 + 5) / 100 = 1.08, where multiplying would
    // give about 1.0817.
    EXPECT_DOUBLE_EQ(rules.IncomeFactor(), 1.08);
    const std::vector<AchievementRecord::Earned> expected{
        {"five_workers", 101}, {"two_lines", 104}, {"a_lot_of_cash", 104}};
    EXPECT_EQ(rules.Record().earned, expected);
}

TEST(Achievements, ARecordRestoresWhatWasEarnedAndKeepsIdsNoLongerListed) {
    AchievementRecord record;
    record.earned = {{"two_lines", 50}, {"retired_one", 40}};
    Achievements rules(kTable, record);
    EXPECT_FALSE(rules.IsEarned(0));
    EXPECT_TRUE(rules.IsEarned(1));
    // The unlisted id stays in the record but adds nothing to the count or the factor.
    EXPECT_EQ(rules.EarnedCount(), 1);
    EXPECT_DOUBLE_EQ(rules.IncomeFactor(), 1.02);
    AchievementCounts counts;
    counts[AchievementKind::lines_owned] = LargeNumber(9.0);
    EXPECT_EQ(rules.Check(counts, 60), 0);
    EXPECT_EQ(rules.Record(), record) << "nothing earned twice, nothing dropped";
}

TEST(Achievements, ProgressIsLinearForCountsAndLogarithmicForLargeAmounts) {
    Achievements rules(kTable, {});
    AchievementCounts counts;
    counts[AchievementKind::line_workers] = LargeNumber(2.0);
    counts[AchievementKind::cash_earned] = LargeNumber(1.0, 5);  // 1e15 of 1e30
    EXPECT_DOUBLE_EQ(rules.Progress(0, counts), 0.4);
    EXPECT_DOUBLE_EQ(rules.Progress(1, counts), 0.0);
    // The logarithmic ratio is 15 / 30 = 0.5; a linear one would be 1e-15. Rounding in the
    // logarithms calls for a tolerance.
    EXPECT_NEAR(rules.Progress(2, counts), 0.5, 1e-12);
    // 50 is ten times the target of 5, yet progress stops at 1.
    counts[AchievementKind::line_workers] = LargeNumber(50.0);
    rules.Check(counts, 1);
    EXPECT_EQ(rules.Progress(0, counts), 1.0);
}

}  // namespace
}  // namespace rf
