/*
 * Measures quests filled in by hand and checks the text and bar that QuestProgress gives for them.
 * Rocket stages use the large-number amounts and show a percentage on a curve, while counted
 * quests use the integer amounts and show them as a pair. Measure has to run before Text and Bar
 * are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TestNames.h"
#include "quests/QuestProgress.h"
#include "state/QuestState.h"

namespace rf {
namespace {

struct BarCase {
    double current, target;
    const char* text;
    float bar;
};
class QuestBar : public ::testing::TestWithParam<BarCase> {};

// The rocket bar is the earned share to the power 0.3.
TEST_P(QuestBar, ShowsTheRocketShareSteeplyAtFirst) {
    QuestState quest;
    quest.isLnTarget = true;
    quest.questType = QuestType::build_rocket_stage_2;
    quest.lnCurrentAmount = LargeNumber(GetParam().current);
    quest.lnTargetAmount = LargeNumber(GetParam().target);
    QuestProgress progress;
    progress.Measure(quest);
    EXPECT_EQ(progress.Text(), GetParam().text);
    EXPECT_NEAR(progress.Bar(), GetParam().bar, 1e-4f);
}

// A tenth of the target gives 0.1 to the power 0.3, which is 0.50119 and shows as 50.12%. A share
// above 1, as in 40000 of 10000, stops at a full bar, and a target of 0 gives an empty bar
// whatever was earned.
INSTANTIATE_TEST_SUITE_P(Shares, QuestBar,
                         ::testing::Values(BarCase{1e3, 10e3, "50.12%", 0.50119f},
                                           BarCase{5e3, 10e3, "81.23%", 0.81225f}, BarCase{10e3, 10e3, "100.00%", 1.0f},
                                           BarCase{0.0, 10e3, "0.00%", 0.0f}, BarCase{4e4, 10e3, "100.00%", 1.0f},
                                           BarCase{5.0, 0.0, "0.00%", 0.0f}),
                         [](const auto& p) {
                             return "Of" + testing::NumberName(p.param.current) + "Over" +
                                    testing::NumberName(p.param.target);
                         });

// A count shows over its target, also past it while the quest completes.
TEST(QuestProgressCounted, ShowsAmountOverTarget) {
    struct Case {
        int current;
        const char* text;
        float bar;
    };
    // The text keeps the real amount while the bar stops at 1, so 350 of 300 reads "350/300" over
    // a full bar.
    const Case cases[] = {{150, "150/300", 0.5f}, {300, "300/300", 1.0f}, {350, "350/300", 1.0f}};
    for (const Case& c : cases) {
        QuestState quest;
        quest.questType = QuestType::collect_coins_300x;
        quest.targetAmount = 300;
        quest.currentAmount = c.current;
        QuestProgress progress;
        progress.Measure(quest);
        EXPECT_EQ(progress.Text(), c.text) << c.current;
        EXPECT_FLOAT_EQ(progress.Bar(), c.bar) << c.current;
    }
}

}  // namespace
}  // namespace rf
