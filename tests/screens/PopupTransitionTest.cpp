/*
 * Pins down the timing, easing and callback rules of the popup show and hide transitions. The
 * parameterised tests run the same steps on both kinds, built by the fixture's Make, while the
 * later ones cover show-only behaviour and the easing function. Each transition writes to a
 * FakeRoot's group alpha and panel scale as the scheduler advances, and reports its end through
 * the callback given to PerformAnimation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Scheduler.h"
#include "screens/PopupHideTransition.h"
#include "screens/PopupShowTransition.h"
#include "screens/ScreenFakes.h"

namespace rf {
namespace {

using test::FakeRoot;

// One row per direction. At half time Show has alpha 0.75 and scale 0.1 + 0.9 * 0.875 = 0.8875,
// and Hide has alpha 1 - 0.75 = 0.25 and scale 1 - 0.9 * 0.125 = 0.8875.
struct TransitionCase {
    const char* name;
    bool show;
    float startAlpha;
    float endAlpha;
    float startScale;
    float endScale;
    float halfAlpha;  // out-quad fade at half time
    float halfScale;  // out-cubic growth or in-cubic shrink at half time
};

std::ostream& operator<<(std::ostream& os, const TransitionCase& c) {
    return os << c.name;
}

class PopupTransitionTest : public ::testing::TestWithParam<TransitionCase> {
protected:
    // The caller owns the result. It must go before the fixture's root and scheduler, which holds
    // here because tests keep it in a local.
    std::unique_ptr<IScreenTransitionAnimation> Make() {
        if (GetParam().show) {
            return std::make_unique<PopupShowTransition>(root, scheduler);
        }
        return std::make_unique<PopupHideTransition>(root, scheduler);
    }

    Scheduler scheduler;
    FakeRoot root;
};

TEST_P(PopupTransitionTest, FadesAndScalesOverThreeTenthsOfASecond) {
    const auto& c = GetParam();
    // The fade starts from the alpha found on the group, so the test has to set it; the scale is
    // overwritten instead.
    root.group.alpha = c.startAlpha;
    root.panel.scale = 0.5f;  // whatever it was: the transition sets its own start
    auto transition = Make();
    int ends = 0;
    transition->PerformAnimation([&] {
        ++ends;
        // The fade is complete when the end is announced.
        EXPECT_FLOAT_EQ(root.group.alpha, c.endAlpha);
    });

    // These hold before any time passes, so PerformAnimation applies the start values at once.
    EXPECT_TRUE(transition->IsPlaying());
    EXPECT_FLOAT_EQ(root.panel.scale, c.startScale);
    EXPECT_FLOAT_EQ(root.group.alpha, c.startAlpha);

    scheduler.Advance(0.15);
    EXPECT_NEAR(root.group.alpha, c.halfAlpha, 1e-5);
    EXPECT_NEAR(root.panel.scale, c.halfScale, 1e-5);
    EXPECT_TRUE(transition->IsPlaying());
    EXPECT_EQ(ends, 0);

    // At 0.25 seconds it still plays; the next 0.05 completes the 0.3.
    scheduler.Advance(0.1);
    EXPECT_TRUE(transition->IsPlaying());
    scheduler.Advance(0.05);
    EXPECT_FALSE(transition->IsPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(root.group.alpha, c.endAlpha);
    EXPECT_FLOAT_EQ(root.panel.scale, c.endScale);

    // Further time must not announce the end again.
    scheduler.Advance(1.0);
    EXPECT_EQ(ends, 1);
}

TEST_P(PopupTransitionTest, EndsOnTimeWithSixtyFramesASecond) {
    auto transition = Make();
    int ends = 0;
    transition->PerformAnimation([&] { ++ends; });
    // Seventeen frames make about 0.283 seconds, just short of the end, and the eighteenth reaches
    // 0.3. Rounding in the summed steps must not push the end to a nineteenth frame.
    for (int frame = 1; frame < 18; ++frame) {
        scheduler.Advance(1.0 / 60.0);
    }
    EXPECT_EQ(ends, 0);
    scheduler.Advance(1.0 / 60.0);
    EXPECT_EQ(ends, 1);
}

TEST_P(PopupTransitionTest, DestroyedTransitionStopsTouchingTheView) {
    auto transition = Make();
    bool ended = false;
    transition->PerformAnimation([&] { ended = true; });
    scheduler.Advance(0.1);
    // Alpha is caught in mid-fade. The 0.5 seconds after the reset exceed the 0.2 left, so a
    // surviving animation would both move it and set ended.
    const float alpha = root.group.alpha;
    transition.reset();
    scheduler.Advance(0.5);
    EXPECT_FALSE(ended);
    EXPECT_FLOAT_EQ(root.group.alpha, alpha);
}

TEST_P(PopupTransitionTest, RestartWhilePlayingCallsEveryCallerOnceAtTheNewEnd) {
    auto transition = Make();
    int first = 0;
    int second = 0;
    transition->PerformAnimation([&] { ++first; });
    scheduler.Advance(0.2);
    // Starts the full 0.3 seconds again but keeps the first caller waiting. After 0.2 more the
    // total is 0.4, yet nobody has been called; the last 0.1 ends the new run and calls both.
    transition->PerformAnimation([&] { ++second; });
    scheduler.Advance(0.2);
    EXPECT_EQ(first + second, 0);
    EXPECT_TRUE(transition->IsPlaying());
    scheduler.Advance(0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(transition->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Transitions, PopupTransitionTest,
                         ::testing::Values(TransitionCase{"Show", true, 0.0f, 1.0f, 0.1f, 1.0f, 0.75f, 0.8875f},
                                           TransitionCase{"Hide", false, 1.0f, 0.0f, 1.0f, 0.1f, 0.25f, 0.8875f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PopupShowTransition, FadesFromWhateverOpacityTheGroupHas) {
    Scheduler scheduler;
    FakeRoot root;
    root.group.alpha = 0.6f;
    PopupShowTransition show(root, scheduler);
    // A null callback is allowed; the animation still runs.
    show.PerformAnimation(nullptr);
    scheduler.Advance(0.15);
    // From 0.6 the remaining 0.4 is eased: 0.6 + 0.4 * 0.75 = 0.9.
    EXPECT_NEAR(root.group.alpha, 0.6f + 0.4f * 0.75f, 1e-5);
}

TEST(PopupShowTransition, CallbackStartingItAgainKeepsItPlaying) {
    Scheduler scheduler;
    FakeRoot root;
    PopupShowTransition show(root, scheduler);
    int ends = 0;
    // The restart happens inside the end callback, so the transition must not mark itself stopped
    // after calling it, or the second run would be lost.
    show.PerformAnimation([&] {
        ++ends;
        show.PerformAnimation([&] { ++ends; });
    });
    scheduler.Advance(0.3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(show.IsPlaying());
    scheduler.Advance(0.3);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(show.IsPlaying());
}

TEST(PopupTransitionEase, KnownPoints) {
    using E = PopupTransition::Ease;
    // At 0.5 the curves give 1 - 0.125 = 0.875, 0.125 and 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(PopupTransition::Evaluate(E::OutCubic, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(PopupTransition::Evaluate(E::OutCubic, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(PopupTransition::Evaluate(E::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(PopupTransition::Evaluate(E::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(PopupTransition::Evaluate(E::OutQuad, 0.5f), 0.75f);
    // Time past the end is clamped to 1; unclamped, the cube of 2 would give 8.
    EXPECT_FLOAT_EQ(PopupTransition::Evaluate(E::InCubic, 2.0f), 1.0f);
}

}  // namespace
}  // namespace rf
