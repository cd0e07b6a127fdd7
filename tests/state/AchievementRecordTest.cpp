/*
 * Sends an AchievementRecord through JSON and back, then feeds FromJson damaged texts, each of
 * which must be refused with a std::runtime_error. Each damaged text is a row of a parameterised
 * suite, paired with a piece of the message it must provoke, so a refusal for the wrong reason
 * fails too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/TestNames.h"
#include "state/AchievementRecord.h"

namespace rf {
namespace {

TEST(AchievementRecord, RoundTripsItsFields) {
    AchievementRecord r;
    // FromJson gets nothing but the text, so an id unknown to the settings must come back
    // unchanged.
    r.earned = {{"first_hands", 1'700'000'000}, {"an_id_the_settings_dropped", 1'700'000'100}};
    r.questsCompleted = 14;
    EXPECT_EQ(AchievementRecord::FromJson(r.ToJson()), r);
    EXPECT_TRUE(r.Has("first_hands"));
    // A mere prefix of an earned id does not count.
    EXPECT_FALSE(r.Has("first"));
    EXPECT_EQ(AchievementRecord::FromJson("{}"), AchievementRecord{}) << "missing fields keep their defaults";
}

struct DamagedCase {
    const char* name;
    std::string text;
    // Must occur in what(); for field names the quotes belong to the match.
    const char* named;
};

class DamagedAchievementRecord : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedAchievementRecord, IsRefusedNamingTheField) {
    try {
        AchievementRecord::FromJson(GetParam().text);
        // FAIL() records the failure and returns without throwing, so the handler below never
        // mistakes it for a refusal.
        FAIL() << "accepted " << GetParam().text;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
}

// Ids are numbered (a0, a1, ...) so that a long list breaks the row limit and not the rule against
// duplicates.
std::string ManyRows(std::size_t n) {
    std::string s = R"({"earned":[)";
    for (std::size_t i = 0; i < n; ++i) s += (i ? "," : "") + std::string(R"({"id":"a)") + std::to_string(i) + "\"}";
    return s + "]}";
}

// 9e18 still fits a signed 64-bit integer (about 9.22e18), so only a range check can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Each, DamagedAchievementRecord,
    ::testing::Values(DamagedCase{"NotJson", "not json", "not a JSON object"},
                      DamagedCase{"EarnedAsNumber", R"({"earned":5})", "\"earned\""},
                      DamagedCase{"RowNotAnObject", R"({"earned":[1]})", "\"earned\""},
                      DamagedCase{"IdMissing", R"({"earned":[{"at":1}]})", "\"id\""},
                      DamagedCase{"IdEmpty", R"({"earned":[{"id":""}]})", "\"id\""},
                      DamagedCase{"IdTooLong", R"({"earned":[{"id":")" + std::string(41, 'a') + "\"}]}", "\"id\""},
                      DamagedCase{"IdTwice", R"({"earned":[{"id":"a"},{"id":"a"}]})", "listed twice"},
                      DamagedCase{"TimeNegative", R"({"earned":[{"id":"a","at":-5}]})", "\"at\""},
                      DamagedCase{"TimePastTheClock", R"({"earned":[{"id":"a","at":9e18}]})", "\"at\""},
                      DamagedCase{"QuestsNegative", R"({"quests_completed":-1})", "\"quests_completed\""},
                      DamagedCase{"QuestsBeyondTheGame", R"({"quests_completed":1e9})", "\"quests_completed\""},
                      DamagedCase{"MoreRowsThanAnyGameHas", ManyRows(AchievementRecord::kMaxEntries + 1),
                                  "more achievements"}),
    testing::ByName{});

}  // namespace
}  // namespace rf
