/*
 * Checks the rules applied when a rocket is launched: how many investors the earnings bring, how
 * the rocket's milestones grow, and how the stored launch record is read back. The first two are
 * plain calculations on settings filled in by the test. The last works on real files in a
 * temporary directory and falls from the record to its backup and then to a fresh start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TestNames.h"
#include "control/launch/RocketLaunch.h"
#include "engine/TestTempDir.h"
#include "settings/GameSettings.h"

namespace rf {
namespace {

struct InvestorsCase {
    LargeNumber earned;
    double factor;
    double root;
    LargeNumber investors;
};

class InvestorsRule : public ::testing::TestWithParam<InvestorsCase> {};

// The rule is floor(factor x earned ^ root). For 99 earned with factor 1 and root 0.5, the root is
// about 9.95 and the result 9.
TEST_P(InvestorsRule, IsTheFactorTimesTheRootRoundedDown) {
    GameSettings settings;
    settings.launch.investorsFactor = GetParam().factor;
    settings.launch.investorsRoot = GetParam().root;
    EXPECT_EQ(RocketLaunch::InvestorsFor(GetParam().earned, settings), GetParam().investors);
}

// The second argument of LargeNumber counts powers of a thousand, so (10.0, 2) is 10 million.
// Twice its square root is about 6324.6, cut to 6324. An amount of 0.5 gives about 0.71 and so no
// investors.
INSTANTIATE_TEST_SUITE_P(
    Each, InvestorsRule,
    ::testing::Values(InvestorsCase{LargeNumber{}, 1.0, 0.5, LargeNumber{}},
                      InvestorsCase{LargeNumber(99.0), 1.0, 0.5, LargeNumber(9.0)},
                      InvestorsCase{LargeNumber(100.0), 1.0, 0.5, LargeNumber(10.0)},
                      InvestorsCase{LargeNumber(10.0, 2), 2.0, 0.5, LargeNumber(6324.0)},       // 2 x sqrt(10 M)
                      InvestorsCase{LargeNumber(1.0, 9), 1.0, 1.0 / 3.0, LargeNumber(1.0, 3)},  // 1e27
                      InvestorsCase{LargeNumber(0.5), 1.0, 0.5, LargeNumber{}}),
    [](const auto& p) {
        return testing::AmountName(p.param.earned) + "Earned_Times" + testing::NumberName(p.param.factor) + "_Root" +
               testing::NumberName(p.param.root);
    });

TEST(RocketLaunchRules, EachLaunchMakesTheRocketLarger) {
    std::vector<GameSettings> settings(1);
    settings[0].launch.rocketGrowth = 3.0;
    settings[0].rocketStagesMilestones = {LargeNumber(1.0, 1), LargeNumber(10.0, 2)};
    // With no launches the factor is 3 to the power 0, which is 1, and the milestones stay as they
    // are.
    RocketLaunch::ScaleRocket(settings, 0);
    EXPECT_EQ(settings[0].rocketStagesMilestones[0], LargeNumber(1.0, 1));
    // Two launches multiply by 3 x 3 = 9: 1 thousand becomes 9 thousand and 10 million becomes 90
    // million.
    RocketLaunch::ScaleRocket(settings, 2);
    EXPECT_EQ(settings[0].rocketStagesMilestones[0], LargeNumber(9.0, 1));
    EXPECT_EQ(settings[0].rocketStagesMilestones[1], LargeNumber(90.0, 2));
}

TEST(RocketLaunchRules, ADamagedRecordGivesWayToItsBackup) {
    testing::TestTempDir dir;
    const std::string path = (dir / "launches.json").string();
    std::string warning;
    LaunchRecord fresh = RocketLaunch::ReadRecord(path, 1000, &warning);
    EXPECT_EQ(fresh.launches, 0);
    EXPECT_EQ(fresh.runStartedAt, 1000) << "a new record starts the run now";
    EXPECT_TRUE(warning.empty()) << warning;

    LaunchRecord kept;
    kept.launches = 3;
    kept.runSeconds = {10, 20, 30};
    // Valid JSON with a wrong type in one field, so the damage is found by checking the content.
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read.
    std::ofstream(path) << "{\"launches\": \"x\"}";
    std::ofstream(path + ".bak") << kept.ToJson();
    EXPECT_EQ(RocketLaunch::ReadRecord(path, 2000, &warning), kept);
    EXPECT_NE(warning.find("\"launches\""), std::string::npos) << warning;
    EXPECT_FALSE(std::filesystem::exists(path)) << "the damaged file is moved aside";
    // The time passed to ReadRecord becomes part of the new file name.
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-2000"));

    std::ofstream(path) << "garbage";
    std::ofstream(path + ".bak") << "garbage";
    // Empties the text of the previous read, so the next check sees this read's warning.
    warning.clear();
    const LaunchRecord lost = RocketLaunch::ReadRecord(path, 3000, &warning);
    EXPECT_EQ(lost.launches, 0);
    EXPECT_EQ(lost.runStartedAt, 3000);
    EXPECT_NE(warning.find("start again"), std::string::npos) << warning;
}

}  // namespace
}  // namespace rf
