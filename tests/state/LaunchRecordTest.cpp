/*
 * Checks how a launch record is turned into JSON and back, and how damaged JSON is refused. One
 * test sends a filled record through ToJson and FromJson and reads the values derived from it. The
 * parameterised suite feeds broken texts to FromJson and expects a std::runtime_error whose
 * message names the field at fault.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/TestNames.h"
#include "state/LaunchRecord.h"

namespace rf {
namespace {

TEST(LaunchRecord, RoundTripsItsFields) {
    LaunchRecord r;
    r.launches = 2;
    r.runStartedAt = 1'700'000'000;
    r.runEarned = LargeNumber(4.5, 3);
    // Two times for two launches: a list longer than the launch count is refused on loading, so
    // the two must be changed together.
    r.runSeconds = {7200, 5400};
    r.lastRunEarned = LargeNumber(2.5, 4);
    r.lastRunInvestors = LargeNumber(158.0);
    EXPECT_EQ(LaunchRecord::FromJson(r.ToJson()), r);
    r.runPlayedSeconds = 1234.5;
    EXPECT_EQ(LaunchRecord::FromJson(r.ToJson()), r);
    // The current run is one past the finished launches: 2 + 1 = 3.
    EXPECT_EQ(r.Run(), 3);
    // The shortest run wins, 5400 over 7200, and a record without runs gives 0.
    EXPECT_EQ(r.BestSeconds(), 5400);
    EXPECT_EQ(LaunchRecord{}.BestSeconds(), 0);
    EXPECT_EQ(LaunchRecord::FromJson("{}"), LaunchRecord{}) << "missing fields keep their defaults";
}

struct DamagedCase {
    const char* name;
    const char* text;
    // Text the message must contain. The quotes around a field name matter: "run_earned" with its
    // quotes does not match inside "last_run_earned".
    const char* named;
};

class DamagedLaunchRecord : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedLaunchRecord, IsRefusedNamingTheField) {
    try {
        // Another exception type is not caught here and fails the test as well.
        LaunchRecord::FromJson(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, DamagedLaunchRecord,
    ::testing::Values(
        DamagedCase{"NotJson", "not json", "not a JSON object"}, DamagedCase{"List", "[1]", "not a JSON object"},
        DamagedCase{"NegativeLaunches", R"({"launches":-1})", "\"launches\""},
        DamagedCase{"LaunchesAsText", R"({"launches":"two"})", "\"launches\""},
        DamagedCase{"RunEarnedAsList", R"({"run_earned":[1]})", "\"run_earned\""},
        DamagedCase{"RunSecondsAsNumber", R"({"run_seconds":5})", "\"run_seconds\""},
        DamagedCase{"NegativeRunPlayed", R"({"run_played_seconds":-3})", "\"run_played_seconds\""},
        DamagedCase{"RunPlayedAsText", R"({"run_played_seconds":"1h"})", "\"run_played_seconds\""},
        DamagedCase{"NegativeRunSeconds", R"({"launches":1,"run_seconds":[1,-2]})", "\"run_seconds\""},
        DamagedCase{"MoreRunsThanLaunches", R"({"launches":1,"run_seconds":[1,2]})", "\"launches\""},
        // 3^launches would overflow, Run() would wrap.
        DamagedCase{"LaunchesAtTheTopOfTheirType", R"({"launches":2147483647})", "\"launches\""},
        DamagedCase{"LaunchesBeyondTheGame", R"({"launches":20001})", "\"launches\""},
        DamagedCase{"RunSecondsPastTheClock", R"({"launches":1,"run_seconds":[1e300]})", "\"run_seconds\""},
        DamagedCase{"RunStartPastTheClock", R"({"run_started_at":9e18})", "\"run_started_at\""},
        DamagedCase{"RunEarnedBeyondTheGame", R"({"run_earned":[1,99999]})", "\"run_earned\""},
        DamagedCase{"NegativeLastRunEarned", R"({"last_run_earned":[-1,0]})", "\"last_run_earned\""},
        DamagedCase{"LastRunInvestorsAsText", R"({"last_run_investors":"85"})", "\"last_run_investors\""}),
    testing::ByName{});

}  // namespace
}  // namespace rf
