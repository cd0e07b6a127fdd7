/*
 * Steps a tween runner by hand with chosen time slices and checks what it writes to nodes, canvas
 * groups and setter callbacks. A tween lives only as long as its TweenHandle, so tests keep the
 * handle in a local even where they never read it. The runner touches its targets during Update or
 * an explicit Complete, which makes every value below a matter of simple arithmetic. The last test
 * checks where a scene runs its tweens within a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/TestNames.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Ease.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"

namespace rf {
namespace {

struct EaseCase {
    // Used only in the test's name. The suite adds t to it, because a curve may appear at several
    // points, such as InOutQuad at 0.25 and 0.75.
    const char* curve;
    Ease ease;
    float t;
    float value;
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, MatchesTheCurveAtKnownPoints) {
    EXPECT_NEAR(EaseValue(GetParam().ease, GetParam().t), GetParam().value, 1e-3f);
}

// The expected values follow from the curve formulas: InOutQuad at 0.25 is 2 * 0.25² = 0.125, and
// OutCubic at 0.5 is 1 - 0.5³ = 0.875.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.25f, 0.25f}, EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25f},
        EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75f}, EaseCase{"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{"InOutQuad", Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125f},
        EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875f}, EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f, 0.5f},
        EaseCase{"OutSine", Ease::OutSine, 0.5f, 0.70711f},
        // Back overshoots: below 0 early on the way in, above 1 on the way out.
        EaseCase{"InBack", Ease::InBack, 0.5f, -0.0877f}, EaseCase{"OutBack", Ease::OutBack, 0.5f, 1.0877f},
        EaseCase{"OutBounce", Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{"InBounce", Ease::InBounce, 0.5f, 0.234375f},
        EaseCase{"OutElastic", Ease::OutElastic, 0.5f, 1.015625f},
        // Clamped outside 0…1.
        EaseCase{"OutBack", Ease::OutBack, -1.0f, 0.0f}, EaseCase{"InElastic", Ease::InElastic, 2.0f, 1.0f}),
    [](const auto& p) { return std::string(p.param.curve) + "At" + testing::NumberName(p.param.t); });

TEST(EaseValue, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators running from 0 without gaps up to InOutBounce. One added after it
    // would not be covered until this bound changes.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
}

class TweenTest : public ::testing::Test {
protected:
    TweenRunner runner;
    Node node{"n"};

    // Advances in whole steps, so the total may exceed the request: 0.25 s in steps of 0.1 makes
    // three updates, or 0.3 s. The small margin keeps rounding in the summed t from adding one
    // more step at the end.
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            runner.Update(step);
        }
    }
};

TEST_F(TweenTest, MoveRunsFromTheCurrentPositionAlongTheCurve) {
    node.SetLocalPosition({2, 0, 1});
    TweenHandle h = runner.Move(node, {4, 10, 1}, 1.0f, {.ease = Ease::Linear});
    // A quarter of the way, x is 2 + 0.25 * 2 = 2.5 and y is 0 + 0.25 * 10 = 2.5.
    runner.Update(0.25f);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 2.5f);
    runner.Update(0.75f);
    EXPECT_EQ(node.LocalPosition(), (Vec3{4, 10, 1}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheReadOfTheStartValue) {
    TweenHandle h = runner.Scale(node, {3, 3}, 1.0f, {.ease = Ease::Linear, .delay = 0.5f});
    runner.Update(0.3f);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
    node.SetLocalScale(2.0f);  // changed during the delay: the tween starts here
    runner.Update(0.7f);       // half a second past the delay
    // In total 1.0 s has passed, 0.5 of it delay, so the tween is halfway from 2 to 3. Had it read
    // its start value when created, the result would be halfway from 1 to 3, which is 2.
    EXPECT_NEAR(node.LocalScale().x, 2.5f, 1e-5f);
}

TEST_F(TweenTest, CompletionRunsOnceWithTheEndValueInPlace) {
    auto& group = node.AddComponent<CanvasGroup>();
    group.SetAlpha(0);
    int calls = 0;
    float alphaAtCompletion = -1;
    // Reading the alpha inside the callback shows that the end value is written before completion
    // is announced. The run continues well past 0.3 s to show that the callback does not repeat.
    TweenHandle h = runner.Fade(group, 1.0f, 0.3f, {.onComplete = [&] {
                                    ++calls;
                                    alphaAtCompletion = group.Alpha();
                                }});
    Run(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(alphaAtCompletion, 1.0f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float after;     // seconds run (1 s per loop)
    float expected;  // value of a linear 0 → 10 tween
    bool active;
};

// TweenTest already derives from the test base class, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsRestartOrReverse) {
    const LoopCase& c = GetParam();
    float value = -1;
    int completed = 0;
    TweenHandle h =
        runner.Float(0, 10, 1.0f, [&](float v) { value = v; },
                     {.ease = Ease::Linear, .loops = c.loops, .loopType = c.type, .onComplete = [&] { ++completed; }});
    Run(c.after, 0.05f);
    EXPECT_NEAR(value, c.expected, 1e-3f) << c.name;
    EXPECT_EQ(h.IsActive(), c.active) << c.name;
    // Completion belongs to the whole tween and not to each loop: three finished loops still give
    // one call, and an endless tween gives none.
    EXPECT_EQ(completed, c.active ? 0 : 1) << c.name;
}

// At 1.25 s the second loop is a quarter done: restarting gives 2.5, reversing gives 10 - 2.5 =
// 7.5. With Yoyo every second loop runs backwards, so two loops finish at 0 and three at 10. After
// 9.25 s the tenth loop is under way, again a backward one, hence 7.5.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{"restart_in_second_loop", 3, LoopType::Restart, 1.25f, 2.5f, true},
                                           LoopCase{"restart_done", 3, LoopType::Restart, 3.5f, 10.0f, false},
                                           LoopCase{"yoyo_on_the_way_back", 2, LoopType::Yoyo, 1.25f, 7.5f, true},
                                           LoopCase{"yoyo_even_ends_at_start", 2, LoopType::Yoyo, 2.5f, 0.0f, false},
                                           LoopCase{"yoyo_odd_ends_at_end", 3, LoopType::Yoyo, 3.5f, 10.0f, false},
                                           LoopCase{"infinite_yoyo_keeps_going", -1, LoopType::Yoyo, 9.25f, 7.5f,
                                                    true}),
                         [](const ::testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTest, LongFrameCarriesOverIntoTheNextLoop) {
    float value = -1;
    TweenHandle h = runner.Float(0, 10, 1.0f, [&](float v) { value = v; }, {.ease = Ease::Linear, .loops = -1});
    // One update spans two whole loops, and the remaining 0.25 s must count towards the third,
    // giving 2.5 and not 0 or 10.
    runner.Update(2.25f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
}

TEST_F(TweenTest, DestroyingTheHandleStopsTheTweenWithoutCompletion) {
    bool completed = false;
    {
        TweenHandle h =
            runner.Move(node, {10, 0, 0}, 1.0f, {.ease = Ease::Linear, .onComplete = [&] { completed = true; }});
        runner.Update(0.5f);
    }
    // The handle went at the halfway point, so the node stays at 5; ending a tween this way
    // neither jumps to the target value nor calls back.
    runner.Update(1.0f);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 5.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, MovingTheHandleKeepsTheTweenAlive) {
    TweenHandle outer;
    {
        TweenHandle inner = runner.Move(node, {10, 0, 0}, 1.0f, {.ease = Ease::Linear});
        // Afterwards inner is destroyed without owning anything, so its destructor must leave the
        // tween running.
        outer = std::move(inner);
    }
    runner.Update(1.0f);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, DeletedTargetEndsItsTweensQuietly) {
    auto target = std::make_unique<Node>("t");
    bool completed = false;
    TweenHandle h = runner.Move(*target, {1, 1, 0}, 1.0f, {.onComplete = [&] { completed = true; }});
    runner.Update(0.1f);
    target.reset();
    runner.Update(2.0f);  // would write through a dangling pointer if it ran
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, FloatTweenTiedToAnOwnerEndsWithIt) {
    auto owner = std::make_unique<Node>("owner");
    int calls = 0;
    // A float tween knows only its setter, so the runner cannot tell by itself when the setter's
    // data has gone. Naming an owner ties the tween to that node's life: the update before the
    // reset makes the single call.
    TweenHandle h = runner.Float(0, 1, 1.0f, [&](float) { ++calls; }, {.owner = owner.get()});
    runner.Update(0.1f);
    owner.reset();
    runner.Update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsBack) {
    int calls = 0;
    TweenHandle h = runner.Move(node, {7, 0, 0}, 5.0f, {.onComplete = [&] { ++calls; }});
    // Takes effect at once, without an update. The tween is finished afterwards, so the second
    // Complete and the long update that follows change nothing.
    h.Complete();
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 7.0f);
    EXPECT_EQ(calls, 1);
    h.Complete();
    runner.Update(10.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndStopTweens) {
    // Declared before first because the completion callback assigns to it during the runner's
    // update.
    TweenHandle second;
    TweenHandle first = runner.Float(0, 1, 0.5f, [](float) {}, {.onComplete = [&] {
                                         second = runner.Move(node, {3, 0, 0}, 0.5f);
                                     }});
    runner.Update(0.5f);
    // The new tween exists already, but the update that created it does not advance it.
    ASSERT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0.0f);  // starts with the next update
    runner.Update(0.5f);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 3.0f);

    // A setter that starts many tweens (moving the runner's list) is safe.
    std::vector<TweenHandle> spawned;
    TweenHandle grower = runner.Float(0, 1, 1.0f, [&](float) {
        for (int i = 0; i < 50; ++i) spawned.push_back(runner.Float(0, 1, 1.0f, [](float) {}));
    });
    runner.Update(0.1f);
    runner.Update(0.1f);
    // Two updates with one setter call each make 2 * 50. The grower must still be active although
    // the list grew while its own setter was running.
    EXPECT_EQ(spawned.size(), 100u);
    EXPECT_TRUE(grower.IsActive());
}

TEST_F(TweenTest, HandleOutlivingItsRunnerIsHarmless) {
    TweenHandle h;
    {
        TweenRunner local;
        h = local.Move(node, {1, 0, 0}, 1.0f);
    }
    // The handle has to notice that its runner is gone; the calls below then do nothing.
    EXPECT_FALSE(h.IsActive());
    h.Complete();
    h.Dispose();
}

TEST(SceneTweens, RunBetweenUpdateAndLateUpdate) {
    // Logs the node's x once before and once after the point where the scene should run its
    // tweens.
    struct Probe : Component {
        std::vector<float>* log;
        explicit Probe(std::vector<float>* l) : log(l) {}
        void Update(float) override { log->push_back(GetNode().LocalPosition().x); }
        void LateUpdate(float) override { log->push_back(GetNode().LocalPosition().x); }
    };
    Scene scene;
    std::vector<float> log;
    Node& n = scene.World().CreateChild("n");
    n.AddComponent<Probe>(&log);
    TweenHandle h = scene.Tweens().Move(n, {1, 0, 0}, 1.0f, {.ease = Ease::Linear});
    scene.Update(0.5f);
    ASSERT_EQ(log.size(), 2u);
    // Update still sees the start position. The tween then moves the node half of the way in 0.5
    // s, and LateUpdate reads 0.5 in the same frame.
    EXPECT_FLOAT_EQ(log[0], 0.0f);
    EXPECT_FLOAT_EQ(log[1], 0.5f);
}

}  // namespace
}  // namespace rf
