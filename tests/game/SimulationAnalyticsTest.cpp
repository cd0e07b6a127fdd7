/*
 * Records the analytics events a running game sends and checks their names, counts and parameters.
 * The fixture installs its sink before a test starts the game, so start-up events are caught as
 * well. Shop purchases and popups then send events through AnalyticsManager, which land in the
 * sink in order of arrival, and the tests look them up with Named and Param.
 */
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "state/AnalyticsManager.h"
#include "state/PrefsHelper.h"

namespace rf::testing {
namespace {

struct Event {
    std::string name;
    std::vector<AnalyticsParam> params;
};

class RecordingSink final : public IAnalyticsSink {
public:
    // The name arrives as a view, so it is copied into the event to outlive the call.
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
        events.push_back({std::string(name), params});
    }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    // The pointers lead into events, so they hold only until the next event is recorded; take the
    // list again after more of the game has run.
    std::vector<const Event*> Named(std::string_view name) const {
        std::vector<const Event*> found;
        for (const Event& e : events)
            if (e.name == name) found.push_back(&e);
        return found;
    }
    std::vector<Event> events;
};

const AnalyticsValue* Param(const Event& event, std::string_view key) {
    for (const auto& [name, value] : event.params)
        if (name == key) return &value;
    return nullptr;
}

// The events the game sends for what the player does are the simulation's:
// they come the same from a window, the tool and a test.
class SimulationAnalytics : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AnalyticsManager::Install(&sink);
    }
    void TearDown() override {
        // Uninstalled before the base class tears down, so the manager no longer points at the
        // sink when the fixture is destroyed.
        AnalyticsManager::Install(nullptr);
        GameFixture::TearDown();
    }
    RecordingSink sink;
};

TEST_F(SimulationAnalytics, StartingTheGameSendsAppStartedFirstAndOnce) {
    Start();
    for (int i = 0; i < 30; ++i) game->Frame();
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.front().name, "app_started");
    EXPECT_EQ(sink.Named("app_started").size(), 1u);
}

TEST_F(SimulationAnalytics, TheWelcomeBackShownSendsTheTimeAwayAndWhatItEarned) {
    Start();
    // The leave time is set 2700 seconds back, which is the offline_time expected below.
    PrefsHelper::SaveLeaveTime(static_cast<int>(Clock::UnixNow() - 2700));
    game->Controller().ShowWelcomeBackPopup(LargeNumber(1234.0));
    EXPECT_TRUE(sink.Named("claimed_offline").empty()) << "not before the popup opens";
    game->Frame();
    ASSERT_EQ(game->Navigation().WelcomeBacks().size(), 1u);
    const auto sent = sink.Named("claimed_offline");
    ASSERT_EQ(sent.size(), 1u);
    const AnalyticsValue* away = Param(*sent[0], "offline_time");
    const AnalyticsValue* money = Param(*sent[0], "money");
    ASSERT_NE(away, nullptr);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(*away, AnalyticsValue{int32_t{2700}});
    EXPECT_EQ(*money, AnalyticsValue{LargeNumber(1234.0).ToString()});
}

// The unlock sign's tap is the purchase: refused for the cash it tells
// analytics so, bought it tells the line bought and nothing else.
TEST_F(SimulationAnalytics, AnUnlockRefusedForTheCashIsSentAndABoughtOneIsNot) {
    StartWithFirstLine();
    State().playerMoney.SetValue(LargeNumber(0.0));
    ASSERT_EQ(game->Shop().UnlockLine(Line(1)), PurchaseResult::NotAffordable);
    const auto refused = sink.Named("unlocked_fashion_style_clicked");
    ASSERT_EQ(refused.size(), 1u);
    const AnalyticsValue* enough = Param(*refused[0], "enough_money");
    ASSERT_NE(enough, nullptr);
    EXPECT_EQ(*enough, AnalyticsValue{std::string("false")});

    // Exactly the price is enough; the cash need not exceed it.
    State().playerMoney.SetValue(Line(1).GetBasePrice());
    ASSERT_EQ(game->Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    // The count covers the whole test, so the 1 is the earlier refusal.
    EXPECT_EQ(sink.Named("unlocked_fashion_style_clicked").size(), 1u);
    EXPECT_EQ(sink.Named("unlocked_new_line").size(), 2u) << "line 0 and line 1";
}

}  // namespace
}  // namespace rf::testing
