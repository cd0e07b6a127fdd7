/*
 * Checks the process-wide constants and switches: quest texts, the delivery timing, the observable
 * scene values and the identifiers taken from the installed configuration. Because all of this is
 * static, a change made in one test would be visible in the next. The fixture therefore resets the
 * constants before and after each test, and the configuration test puts back the one it replaced.
 */
#include "state/GlobalConstant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GameConfig.h"

namespace rf {
namespace {

class GlobalConstantTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalConstant::ResetForTests(); }
    void TearDown() override { GlobalConstant::ResetForTests(); }
};

TEST_F(GlobalConstantTest, EveryQuestOfTheChainHasAText) {
    for (int i = 0; i <= 17; ++i) {
        EXPECT_FALSE(GlobalConstant::QuestName(static_cast<QuestType>(i)).empty()) << i;
    }
    EXPECT_EQ(GlobalConstant::questNames.size(), 18u);
    EXPECT_EQ(GlobalConstant::QuestName(static_cast<QuestType>(18)), "");
    EXPECT_EQ(GlobalConstant::QuestName(QuestType::undefined), "No one quest");
    EXPECT_EQ(GlobalConstant::QuestName(QuestType::deliver_rolls_to_residents_1x), "Deliver Minions to the Rocket");
    EXPECT_EQ(GlobalConstant::QuestName(QuestType::unlock_line_2_1x), "Unlock Conveyer #2");
}

// The rocket yard reads the stage from the last character of the name.
TEST_F(GlobalConstantTest, RocketStageNamesEndWithTheirStage) {
    for (int stage = 1; stage <= 5; ++stage) {
        // Relies on the five stage values being consecutive: stage 3 is the first stage's value
        // plus 2.
        const auto type = static_cast<QuestType>(static_cast<int>(QuestType::build_rocket_stage_1) + stage - 1);
        const std::string& name = GlobalConstant::QuestName(type);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.back(), static_cast<char>('0' + stage)) << name;
    }
}

// Widening 0.1f gives about 0.10000000149, not the double 0.1, so the constant must not be
// rewritten as a plain double literal. Exact comparison is intended here.
TEST_F(GlobalConstantTest, UploadDurationIsTheFloatTenthWidened) {
    EXPECT_EQ(GlobalConstant::deliveryManUploadDuration, static_cast<double>(0.1f));
    EXPECT_NE(GlobalConstant::deliveryManUploadDuration, 0.1);
}

// Subscribe delivers the current value at once, which accounts for the leading 0. The 12 and the
// final 0 come from the set and the reset.
TEST_F(GlobalConstantTest, ResetSceneValuesTellsSubscribers) {
    std::vector<int> levels;
    Subscription s2 = GlobalConstant::catwalkLevel.Subscribe([&](const int& v) { levels.push_back(v); });
    GlobalConstant::catwalkLevel.SetValueAndForceNotify(12);
    GlobalConstant::ResetSceneValues();
    EXPECT_EQ(levels, (std::vector<int>{0, 12, 0}));
}

TEST_F(GlobalConstantTest, ResetForTestsDropsSubscribersAndSwitches) {
    int calls = 0;
    Subscription s = GlobalConstant::catwalkLevel.SubscribeChanges([&](const int&) { ++calls; });
    GlobalConstant::FreshStart = true;
    GlobalConstant::GiveMeMoney = true;
    GlobalConstant::ResetForTests();
    // The value was 0 after the reset, so 3 is a real change that a surviving subscriber would
    // have counted.
    GlobalConstant::catwalkLevel.SetValue(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(GlobalConstant::FreshStart);
    EXPECT_FALSE(GlobalConstant::GiveMeMoney);
}

TEST_F(GlobalConstantTest, OutsideIdentifiersComeFromTheConfiguration) {
    // Kept so that the last line can restore it. The EXPECT checks in between do not leave the
    // test early, so a mismatch still reaches that line.
    const GameConfig before = GameConfig::Current();
    GameConfig config = before;
    config.adsPlacementId = "placementFromConfig";
    config.adsAndroidGameId = "7654321";
    config.adsIosGameId = "1234567";
    config.webServiceEndpoint = "https://service.test";
    config.clientId = std::string(43, 'a');
    config.clientSecret = std::string(43, 'b');
    GameConfig::Install(config);
    EXPECT_EQ(GlobalConstant::myPlacementId(), "placementFromConfig");
    EXPECT_EQ(GlobalConstant::androidGameId(), "7654321");
    EXPECT_EQ(GlobalConstant::iosGameId(), "1234567");
    EXPECT_EQ(GlobalConstant::GetMainEndpoint(), "https://service.test");
    // The CRUD address is derived from the main endpoint by appending the API path, not configured
    // separately.
    EXPECT_EQ(GlobalConstant::GetCrudEndpoint(), "https://service.test/api/v1");
    EXPECT_EQ(GlobalConstant::ClientId(), std::string(43, 'a'));
    EXPECT_EQ(GlobalConstant::ClientSecret(), std::string(43, 'b'));
    GameConfig::Install(before);
}

}  // namespace
}  // namespace rf
