#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MinerSystemFixture.h"
#include "state/AnalyticsManager.h"
#include "state/ISaveRequester.h"

namespace rf::test {
namespace {

class MinerSystemViews : public MinerSystemFixture {
protected:
    // Lines 0 and 1 bought, the tutorial finished or not.
    MinerSystem& StartWithTwoLines(bool tutorFinished) {
        // The flag has to be stored before Start(), since the tests expect the first set of views
        // as soon as it returns.
        if (tutorFinished) PrefsHelper::SaveTutorFinished();
        auto saved = NewGame();
        Buy(*saved, 0);
        Buy(*saved, 1);
        WriteSave(*saved);
        return Start();
    }
};

TEST_F(MinerSystemViews, BeforeTheTutorialIsFinishedOnlyLineZeroHasAView) {
    MinerSystem& lines = StartWithTwoLines(/*tutorFinished=*/false);
    EXPECT_EQ(ViewIds(), std::vector<int>{0});
    EXPECT_EQ(View(0).generator, &Line(0));
    EXPECT_EQ(View(0).positionY, -6.25f);

    lines.Update(0.016f);
    EXPECT_EQ(ViewIds(), std::vector<int>{0});
}

TEST_F(MinerSystemViews, AfterTheTutorialTheBoughtLinesAndTheFirstUnboughtOneHaveViews) {
    StartWithTwoLines(/*tutorFinished=*/true);
    ASSERT_EQ(ViewIds(), (std::vector<int>{0, 1, 2}));
    const std::vector<float> heights{-6.25f, -11.135f, -16.02f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(View(i).generator, &Line(static_cast<int>(i)));
        ASSERT_TRUE(View(i).positionY.has_value());
        EXPECT_FLOAT_EQ(*View(i).positionY, heights[i]);
    }
    // The unbought line below the bought ones offers its unlock.
    EXPECT_GT(View(2).unlockOffers, 0);
}

TEST_F(MinerSystemViews, BuyingALineShowsTheNextOneOnTheNextFrame) {
    MinerSystem& lines = StartWithTwoLines(/*tutorFinished=*/true);
    LineLog log;
    Line(2).Own();
    EXPECT_EQ(ViewIds(), (std::vector<int>{0, 1, 2})) << "views change only with a frame";

    lines.Update(0.016f);
    ASSERT_EQ(ViewIds(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Info, "Create catwalk 3"), 1);
    EXPECT_EQ(View(3).generator, &Line(3));
    EXPECT_FLOAT_EQ(*View(3).positionY, -20.905f);
    EXPECT_FLOAT_EQ(MinerSystem::GetCatwalkYPos(29), 29 * -4.885f - 6.25f);
    // The newly seen line is for sale at once.
    EXPECT_GT(View(3).unlockOffers, 0);

    lines.Update(0.016f);
    EXPECT_EQ(ViewIds().size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Create catwalk 3"), 1);
}

TEST_F(MinerSystemViews, LinesThatMayNoLongerBeSeenLoseTheirViews) {
    MinerSystem& lines = StartWithTwoLines(/*tutorFinished=*/true);
    ASSERT_EQ(viewFactory.created.size(), 3u);
    LineLog log;
    prefs.DeleteKey("key_tutor_finished");

    lines.Update(0.016f);
    EXPECT_EQ(ViewIds(), std::vector<int>{0});
    EXPECT_EQ(log.Count(LogLevel::Info, "REMOVE CATWALK 1"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "REMOVE CATWALK 2"), 1);
    EXPECT_FALSE(viewFactory.created[0]->disposed);
    EXPECT_TRUE(viewFactory.created[1]->disposed);
    EXPECT_TRUE(viewFactory.created[2]->disposed);
}

TEST_F(MinerSystemViews, FramesMineRunningLinesAndEveryPayoutAsksForASave) {
    MinerSystem& lines = StartWithTwoLines(/*tutorFinished=*/true);
    int saveRequests = 0;
    const Subscription watch = lines.GetNeedSaveRP().SubscribeChanges([&](const bool& v) {
        EXPECT_TRUE(v);
        ++saveRequests;
    });
    Line(1).Activate();
    for (int frame = 0; frame < 100; ++frame) lines.Update(0.02f);  // 2 s: the cycle runs, no payout yet
    EXPECT_TRUE(LineState(Game(), 1).Money().IsZero());
    EXPECT_EQ(saveRequests, 0);

    // 15 more frames bring the total to 115 * 0.02 = 2.3 s, enough for one payout but not two.
    for (int frame = 0; frame < 15; ++frame) lines.Update(0.02f);  // past 1.1 periods
    EXPECT_EQ(LineState(Game(), 1).Money(), Line(1).GetProfitPerPeriod().Value());
    EXPECT_EQ(saveRequests, 1);
    EXPECT_FALSE(Line(1).IsActivated());
    EXPECT_TRUE(LineState(Game(), 0).Money().IsZero()) << "an idle line mined";
}

TEST_F(MinerSystemViews, DisposeHandsTheViewsBackAndStopsTheLines) {
    MinerSystem& lines = StartWithTwoLines(/*tutorFinished=*/true);
    Line(0).Activate();
    lines.Dispose();
    EXPECT_TRUE(lines.GetCatwalks().empty());
    EXPECT_TRUE(lines.GetGenerators().empty());
    for (const auto& view : viewFactory.created) EXPECT_TRUE(view->disposed);
    lines.Update(10.0f);
    EXPECT_TRUE(LineState(Game(), 0).Money().IsZero());
    // A second Dispose() must be tolerated.
    lines.Dispose();
}

struct CountingSaves final : ISaveRequester {
    void ForceSaveData() override { ++requests; }
    int requests = 0;
};

// The lines tapped, as "worker_clicked" names them (line number from 1).
struct TappedLines final : IAnalyticsSink {
    // The sink registers itself globally, so the destructor must clear the pointer; otherwise
    // later events would reach a dead object.
    TappedLines() { AnalyticsManager::Install(this); }
    ~TappedLines() override { AnalyticsManager::Install(nullptr); }
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
        if (name != "worker_clicked") return;
        for (const auto& [key, value] : params)
            if (key == "line_number") lines.push_back(std::get<int32_t>(value));
    }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    std::vector<int32_t> lines;
};

// Before the tutorial's end only line 0 is shown: line 1 is bought but
// hidden, line 2 neither bought nor shown.
TEST_F(MinerSystemViews, ATapStartsOneManualCycleOnAShownBoughtLine) {
    MinerSystem& lines = StartWithTwoLines(/*tutorFinished=*/false);
    CountingSaves saves;
    lines.SetSaveRequester(&saves);
    TappedLines tapped;
    for (int refused : {1, 2, 99, -1}) EXPECT_FALSE(lines.TapLine(refused)) << "line " << refused;
    EXPECT_FALSE(Line(1).IsActivated());
    EXPECT_EQ(saves.requests, 0);

    EXPECT_TRUE(lines.TapLine(0));
    EXPECT_TRUE(Line(0).IsActivated());
    EXPECT_FALSE(lines.TapLine(0)) << "the cycle is still running";
    EXPECT_EQ(saves.requests, 1);

    for (int frame = 0; frame < 115; ++frame) lines.Update(0.02f);  // past 1.1 periods: the cycle ends
    ASSERT_FALSE(Line(0).IsActivated());
    EXPECT_TRUE(lines.TapLine(0)) << "armed again when the manual cycle ended";
    EXPECT_EQ(saves.requests, 2);
    EXPECT_EQ(tapped.lines, (std::vector<int32_t>{1, 1, 1})) << "every tap on the shown line is counted";
}

}  // namespace
}  // namespace rf::test
