/*
 * Checks which values the player data sends as user properties. The fixture loads a new game and
 * puts a recorder in place of the analytics sink; each test changes the state, calls
 * SetCustomUserProperties and compares the recorded map with the one kept in the player data.
 * Lists that are empty or absent must lead to missing keys, not to default values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/ControllerFixture.h"

namespace rf::test {
namespace {

class RecordingUserProperties final : public IAnalyticsSink {
public:
    // Events are ignored, so only user properties count as sent.
    void SendEvent(std::string_view, const std::vector<AnalyticsParam>&) override {}
    void SetUserProperties(const std::map<std::string, AnalyticsValue>& properties) override {
        // Stores a copy, so a later call that rebuilds the source map leaves earlier records as
        // they were.
        sent.push_back(properties);
    }
    std::vector<std::map<std::string, AnalyticsValue>> sent;
};

// The user properties of a real new game, with its lines, lift and delivery
// men changed by hand.
class AnalyticsUserPropertiesTest : public ControllerFixture {
protected:
    // The recorder is in place before loading finishes, so the tests that expect exactly one
    // record also show that loading sends none.
    AnalyticsUserPropertiesTest() {
        AnalyticsManager::Install(&recorder);
        FinishLoading();
    }
    // Puts the fixture's own sink back before the recorder is destroyed, so the base teardown does
    // not reach a dead object.
    ~AnalyticsUserPropertiesTest() override { AnalyticsManager::Install(&analytics); }

    // Needs at least one record, since back() on an empty vector is undefined; the tests assert
    // the count first.
    const std::map<std::string, AnalyticsValue>& Sent() const { return recorder.sent.back(); }

    RecordingUserProperties recorder;
};

// The levels 7, 3 and 5 differ, so a value taken from the wrong building shows up. The shop keys
// come from the first delivery man, the warehouse keys from the lift's porterState.
TEST_F(AnalyticsUserPropertiesTest, DescribeTheCashLineZeroTheFirstDeliveryManAndTheLift) {
    State().playerMoney.SetValue(LargeNumber(1.234, 2));
    CatwalkState& line = *(*State().catwalkStates)[0];
    line.levelCount = 7;
    line.is_auto = true;
    ASSERT_FALSE(State().deliveryManStates->empty());
    PorterState& man = *State().deliveryManStates->front();
    man.porterLevel = 3;
    man.is_auto = false;
    State().porterState->porterLevel = 5;
    State().porterState->is_auto = true;

    playerData->SetCustomUserProperties();

    ASSERT_EQ(recorder.sent.size(), 1u);
    const std::map<std::string, AnalyticsValue> expected{
        {"current_balance", LargeNumber(1.234, 2).ToString()},
        {"line_level", int32_t{7}},
        {"line_manager_hired", true},
        {"shop_level", int32_t{3}},
        {"shop_manager_hired", false},
        {"warehouse_level", int32_t{5}},
        {"warehouse_manager_hired", true},
    };
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(playerData->customUserProperties, expected);
}

TEST_F(AnalyticsUserPropertiesTest, WithoutDeliveryMenOnlyTheBalanceTheLineAndTheLiftAreSent) {
    State().deliveryManStates->clear();
    playerData->SetCustomUserProperties();
    ASSERT_EQ(recorder.sent.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : Sent()) keys.push_back(k);
    // A std::map walks its keys in sorted order, so the expected list is alphabetical.
    EXPECT_EQ(keys, (std::vector<std::string>{"current_balance", "line_level", "line_manager_hired", "warehouse_level",
                                              "warehouse_manager_hired"}));
}

TEST_F(AnalyticsUserPropertiesTest, WithoutLinesTheLineValuesAreLeftOut) {
    State().catwalkStates->clear();
    // Here the list itself is absent, where the test above only emptied it. Both must be handled.
    State().deliveryManStates.reset();
    playerData->SetCustomUserProperties();
    ASSERT_EQ(recorder.sent.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : Sent()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"current_balance", "warehouse_level", "warehouse_manager_hired"}));
}

TEST_F(AnalyticsUserPropertiesTest, EachCallStartsFromAnEmptyMap) {
    playerData->SetCustomUserProperties();
    // The first call filled the line keys. With the lines gone, the second call must not carry
    // them over from the kept map.
    State().catwalkStates->clear();
    playerData->SetCustomUserProperties();
    ASSERT_EQ(recorder.sent.size(), 2u);
    EXPECT_EQ(Sent().count("line_level"), 0u);
    EXPECT_EQ(playerData->customUserProperties.count("line_level"), 0u);
}

TEST_F(AnalyticsUserPropertiesTest, BeforeAGameIsLoadedNothingIsSent) {
    // After this there is no current state, so the call must return without sending or filling the
    // map.
    playerData->ClearState();
    playerData->SetCustomUserProperties();
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_TRUE(playerData->customUserProperties.empty());
}

}  // namespace
}  // namespace rf::test
