/*
 * Covers the small widget helpers: progress bar, hold to repeat, height fit, tap forwarder and
 * colour functions. The frame-driven ones are stepped by hand, through Update for the bar and the
 * fit and through the scheduler for the repeat, so the tests can tell exactly on which frame or
 * after how many signals something happens. A FakeRect holds the geometry that the bar and the fit
 * write.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "common/TestNames.h"
#include "engine/Scheduler.h"
#include "screens/ClickListener.h"
#include "screens/ColorManager.h"
#include "screens/HoldToRepeat.h"
#include "screens/ProgressBarHelper.h"
#include "screens/ScaleToFitHeight.h"
#include "screens/ScreenFakes.h"

namespace rf {
namespace {

using test::FakeRect;

// --- progress bar ---

struct BarCase {
    const char* name;
    // True selects a bar that grows in width up to maxWidth; false selects one of fixed width that
    // slides along x.
    bool updateWidth;
    float fillWidth;  // the fill's own width at start
    float maxWidth;
    float progress;
    float expectedWidth;
    float expectedX;
};

std::ostream& operator<<(std::ostream& os, const BarCase& c) {
    return os << c.name;
}

class ProgressBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarTest, ShowsTheFractionOnTheFrameAfterItIsSet) {
    const auto& c = GetParam();
    FakeRect fill;
    fill.width = c.fillWidth;
    fill.y = 7.0f;
    fill.z = 3.0f;
    ProgressBarHelper bar(fill, 0.0f, c.updateWidth, c.maxWidth);
    // Needed before Progress, which is ignored until the first frame has run.
    bar.Update();
    bar.Progress(c.progress);
    bar.Update();
    EXPECT_FLOAT_EQ(fill.width, c.expectedWidth);
    EXPECT_FLOAT_EQ(fill.x, c.expectedX);
    // Moving the fill must keep its height position.
    EXPECT_FLOAT_EQ(fill.y, 7.0f);
}

// Growing bars use the clamped fraction times maxWidth: 0.5 * 300 = 150, and 1.2 counts as 1.
// Sliding bars keep their width and use x = (progress - 1) * width without a clamp: 0.25 gives
// -0.75 * 200 = -150, 1.5 gives 100 and -0.5 gives -300.
INSTANTIATE_TEST_SUITE_P(Bars, ProgressBarTest,
                         ::testing::Values(BarCase{"GrowingHalf", true, 10.0f, 300.0f, 0.5f, 150.0f, 0.0f},
                                           BarCase{"GrowingClampedAboveOne", true, 10.0f, 300.0f, 1.2f, 300.0f, 0.0f},
                                           BarCase{"GrowingClampedBelowZero", true, 10.0f, 300.0f, -0.1f, 0.0f, 0.0f},
                                           BarCase{"SlidingQuarter", false, 200.0f, 0.0f, 0.25f, 200.0f, -150.0f},
                                           BarCase{"SlidingFull", false, 200.0f, 0.0f, 1.0f, 200.0f, 0.0f},
                                           BarCase{"SlidingPastFull", false, 200.0f, 0.0f, 1.5f, 200.0f, 100.0f},
                                           BarCase{"SlidingBelowEmpty", false, 200.0f, 0.0f, -0.5f, 200.0f, -300.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ProgressBar, ProgressBeforeTheFirstFrameIsIgnored) {
    FakeRect fill;
    ProgressBarHelper bar(fill, 0.2f, true, 300.0f);
    // Too early, so the constructor's 0.2 stays in force and the first frame draws 0.2 * 300 = 60.
    bar.Progress(0.5f);
    EXPECT_FLOAT_EQ(bar.CurrentProgress(), 0.2f);
    bar.Update();
    EXPECT_FLOAT_EQ(fill.width, 60.0f);  // the editor's 0.2
}

TEST(ProgressBar, SlidingBarStartsLeftOfItsFrameWithDepthZero) {
    FakeRect fill;
    fill.width = 200.0f;
    fill.x = 40.0f;
    fill.z = 5.0f;
    ProgressBarHelper bar(fill, 0.0f, false, 0.0f);
    // The first frame discards the old x of 40: progress 0 puts the fill one full width to the
    // left, at -200. Depth is reset as well.
    bar.Update();
    EXPECT_FLOAT_EQ(fill.x, -200.0f);
    EXPECT_FLOAT_EQ(fill.z, 0.0f);
}

// --- hold to repeat ---

class HoldToRepeatTest : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
        // product falls just below an integer.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            scheduler.Advance(1.0 / 60.0);
        }
    }
    Scheduler scheduler;
    int calls = 0;
    // Declared last because it is built from the scheduler and its action writes to calls.
    HoldToRepeat hold{scheduler, [this] { ++calls; }, 0.1f, 1.0f};
};

TEST_F(HoldToRepeatTest, SkipsTenSignalsForIntervalTenthAndDelayOne) {
    // The delay divided by the interval: 1.0 / 0.1 = 10 signals are swallowed before the action
    // runs.
    EXPECT_EQ(hold.SkippedSignals(), 10);
}

TEST_F(HoldToRepeatTest, HalfASecondCallsNothing) {
    hold.OnPointerDown();
    // About five signals arrive in this time, fewer than the ten skipped. The second Run shows
    // that nothing follows after release.
    Run(0.5);
    hold.OnPointerUp();
    Run(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(HoldToRepeatTest, TwoSecondsCallAboutTenTimesThenReleaseStops) {
    hold.OnPointerDown();
    Run(2.0);
    // Two seconds give about 20 signals, less 10 skipped. The margin of one on each side allows
    // for frame rounding.
    EXPECT_GE(calls, 9);
    EXPECT_LE(calls, 11);
    hold.OnPointerUp();
    const int atRelease = calls;
    Run(2.0);
    EXPECT_EQ(calls, atRelease);
}

TEST_F(HoldToRepeatTest, EachRoundSkipsAgain) {
    hold.OnPointerDown();
    Run(2.0);
    hold.OnPointerUp();
    const int first = calls;
    // The count of skipped signals starts afresh with each press: half a second is again too
    // short, and only the longer hold adds calls.
    hold.OnPointerDown();
    Run(0.5);
    EXPECT_EQ(calls, first);
    Run(1.5);
    EXPECT_GT(calls, first);
}

TEST_F(HoldToRepeatTest, FurtherPressesCountAsSignals) {
    Run(0.05);
    scheduler.Advance(0.05);  // the round's timer has ticked once
    for (int i = 0; i < 12; ++i) {
        hold.OnPointerDown();
    }
    // No time passes during the loop, so the presses themselves are the signals: 12 less 10
    // skipped leaves 2.
    EXPECT_EQ(calls, 2);
}

TEST_F(HoldToRepeatTest, DisposedArrangementCallsNothing) {
    hold.OnPointerDown();
    hold.Dispose();
    Run(3.0);
    // Disposal is final. Neither the hold already under way nor a later press may reach the
    // action.
    hold.OnPointerDown();
    EXPECT_EQ(calls, 0);
}

TEST(HoldToRepeat, RejectsAnIntervalThatIsNotPositive) {
    Scheduler scheduler;
    // Zero is refused just like a negative interval, and already in the constructor.
    EXPECT_THROW(HoldToRepeat(
                     scheduler, [] {}, 0.0f, 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(HoldToRepeat(
                     scheduler, [] {}, -0.1f, 1.0f),
                 std::invalid_argument);
}

// --- height fit ---

struct FitCase {
    float height;
    float expectedScale;
};

class ScaleToFitHeightTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScaleToFitHeightTest, ScalesOnItsSecondFrame) {
    FakeRect rect;
    rect.height = GetParam().height;
    // An arbitrary value that no case expects, so an untouched scale can be told from a computed
    // one.
    rect.scale = 0.77f;
    ScaleToFitHeight fit(rect);
    fit.Update();
    EXPECT_FLOAT_EQ(rect.scale, 0.77f);
    fit.Update();
    EXPECT_FLOAT_EQ(rect.scale, GetParam().expectedScale);
    // The fit happens once. Had the third frame measured again, a height of 100 would give a scale
    // of about 0.087.
    rect.height = 100.0f;
    fit.Update();
    EXPECT_FLOAT_EQ(rect.scale, GetParam().expectedScale);
}

// The scale is height / 1150, capped at 1: 575 gives 0.5, 2300 would give 2 but stays at 1, and a
// height of zero gives 0.
INSTANTIATE_TEST_SUITE_P(Heights, ScaleToFitHeightTest,
                         ::testing::Values(FitCase{575.0f, 0.5f}, FitCase{1150.0f, 1.0f}, FitCase{2300.0f, 1.0f},
                                           FitCase{0.0f, 0.0f}),
                         [](const auto& p) { return "Height" + testing::NumberName(p.param.height); });

// --- tap forwarder ---

TEST(ClickListener, CallsItsActionWhenSet) {
    ClickListener listener;
    listener.OnPointerClick();  // nothing set: nothing happens
    int taps = 0;
    listener.action = [&] { ++taps; };
    listener.OnPointerClick();
    EXPECT_EQ(taps, 1);
}

// --- colours ---

TEST(ColorManager, PriceColours) {
    // Int arrays can be compared with ==, so one check covers all four channels.
    auto bytes = [](Color c) { return std::array<int, 4>{c.r, c.g, c.b, c.a}; };
    EXPECT_EQ(bytes(ColorManager::GetRedTextColor()), (std::array<int, 4>{255, 33, 33, 255}));
    EXPECT_EQ(bytes(ColorManager::GetBlueTextColor()), (std::array<int, 4>{0, 77, 120, 255}));
    EXPECT_EQ(bytes(ColorManager::GetBrownTextColor()), (std::array<int, 4>{87, 31, 0, 255}));
}

TEST(ColorManager, ReplacingAlphaKeepsTheColour) {
    const Color c = ColorManager::WithAlphaReplaced(Color{10, 20, 30, 40}, 0.5f);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 20);
    EXPECT_EQ(c.b, 30);
    // 0.5 * 255 = 127.5 rounds up to 128, and the old alpha of 40 plays no part.
    EXPECT_EQ(c.a, 128);
    // An alpha above 1 is clamped to 255 instead of wrapping round.
    EXPECT_EQ(ColorManager::WithAlphaReplaced(Color{1, 2, 3, 0}, 2.0f).a, 255);
}

}  // namespace
}  // namespace rf
