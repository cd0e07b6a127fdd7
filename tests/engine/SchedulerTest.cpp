/*
 * Checks the timing, ownership and re-entry rules of Scheduler on simulated time: nothing waits,
 * and the clock moves only when a test calls Advance with a number of seconds. Callbacks record
 * into locals captured by reference, and the assertions then compare counts, times or order.
 * Timers live only as long as their TimerHandle, so tests keep handles in named variables even
 * when they never read them again. The groups go from cadence and firing order, through handle
 * lifetime, to changes made inside callbacks and the order of work within one Advance.
 */
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rf {
namespace {

// One way of cutting time into frames: Advance(frame) is called `frames` times against an interval
// of `period` seconds. The name becomes the suffix of the generated test, so it must be unique and
// use only letters, digits and underscores.
struct CadenceCase {
    const char* name;
    double period;
    double frame;
    int frames;
    int expectedTicks;
};

class IntervalCadence : public ::testing::TestWithParam<CadenceCase> {};

// Every tick happens at an exact multiple of the period, however the time
// was cut into frames.
TEST_P(IntervalCadence, TicksAtExactMultiplesOfThePeriod) {
    const CadenceCase& c = GetParam();
    Scheduler scheduler;
    std::vector<double> at;
    // Now() is read inside the callback, so it must show the tick's own due time, not the end of
    // the frame. One Advance(3.5) with period 1.0 has to record 1.0, 2.0 and 3.0.
    TimerHandle h = scheduler.Interval(c.period, [&] { at.push_back(scheduler.Now()); });
    for (int i = 0; i < c.frames; ++i) {
        scheduler.Advance(c.frame);
    }
    ASSERT_EQ(static_cast<int>(at.size()), c.expectedTicks);
    for (std::size_t k = 0; k < at.size(); ++k) {
        // The first tick comes after one full period, hence k + 1. The tolerance absorbs
        // floating-point rounding but would still expose drift of a whole frame.
        EXPECT_NEAR(at[k], c.period * static_cast<double>(k + 1), 1e-9) << "tick " << k;
    }
}

// Ten additions of 0.1 in double give slightly less than 1.0, yet "second_in_tenths" expects its
// tick, so a plain comparison of an accumulated sum with the due time would fail here.
// "uneven_frames" covers 12 × 0.25 = 3.0 seconds, which holds ten periods of 0.3.
INSTANTIATE_TEST_SUITE_P(Scheduler, IntervalCadence,
                         ::testing::Values(CadenceCase{"second_in_tenths_not_yet", 1.0, 0.1, 9, 0},
                                           CadenceCase{"second_in_tenths", 1.0, 0.1, 10, 1},
                                           CadenceCase{"tenth_in_tenths", 0.1, 0.1, 100, 100},
                                           CadenceCase{"tenth_in_sixtieths", 0.1, 1.0 / 60.0, 600, 100},
                                           CadenceCase{"second_in_one_big_frame", 1.0, 3.5, 1, 3},
                                           CadenceCase{"tenth_in_one_big_frame", 0.1, 10.0, 1, 100},
                                           CadenceCase{"uneven_frames", 0.3, 0.25, 12, 10},
                                           CadenceCase{"zero_frames", 1.0, 0.0, 50, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Scheduler, BigFrameFiresAllTimersInOrderOfDueTime) {
    Scheduler scheduler;
    std::vector<std::string> log;
    auto record = [&](const char* who) {
        // to_string gives six decimals, so 0.4 becomes "0.400000" and the first three characters
        // are "0.4". This works only for times from 0 to below 10.
        log.push_back(std::string(who) + "@" + std::to_string(scheduler.Now()).substr(0, 3));
    };
    TimerHandle a = scheduler.Interval(1.0, [&] { record("A"); });
    TimerHandle b = scheduler.Interval(0.4, [&] { record("B"); });
    TimerHandle once = scheduler.Once(1.1, [&] { record("O"); });
    scheduler.Advance(2.0);
    // At 2.0 both A and B are due: creation order breaks the tie.
    EXPECT_EQ(log, (std::vector<std::string>{"B@0.4", "B@0.8", "A@1.0", "O@1.1", "B@1.2", "B@1.6", "A@2.0", "B@2.0"}));
}

TEST(Scheduler, OnceFiresOnceAtItsTime) {
    Scheduler scheduler;
    int fired = 0;
    TimerHandle h = scheduler.Once(0.5, [&] { ++fired; });
    scheduler.Advance(0.4);
    EXPECT_EQ(fired, 0);
    // A waiting one-shot reports active; once fired it must report inactive, although the handle
    // is still held.
    EXPECT_TRUE(h.IsActive());
    scheduler.Advance(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(h.IsActive());
    scheduler.Advance(10.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST(Scheduler, OnceWithNoDelayFiresOnTheNextAdvance) {
    Scheduler scheduler;
    int fired = 0;
    TimerHandle h = scheduler.Once(0.0, [&] { ++fired; });
    // Once must not call back from inside itself, even with no delay. An Advance of zero seconds
    // is then enough to fire it.
    EXPECT_EQ(fired, 0);
    scheduler.Advance(0.0);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, RejectsAnIntervalThatIsNotPositive) {
    Scheduler scheduler;
    EXPECT_THROW((void)scheduler.Interval(0.0, [] {}), std::invalid_argument);
    EXPECT_THROW((void)scheduler.Interval(-1.0, [] {}), std::invalid_argument);
    // NaN compares false with everything, so a check written as `period <= 0` would let it
    // through.
    EXPECT_THROW((void)scheduler.Interval(std::numeric_limits<double>::quiet_NaN(), [] {}), std::invalid_argument);
}

TEST(Scheduler, NegativeOrNonFiniteFrameCountsAsZero) {
    Scheduler scheduler;
    int ticks = 0;
    TimerHandle h = scheduler.Interval(1.0, [&] { ++ticks; });
    scheduler.Advance(0.9);
    // The three odd frames must leave the clock at 0.9, so that the final 0.1 completes the first
    // second. Taking -5.0 literally would delay the tick, infinity would fire it early, and NaN
    // would spoil every later sum.
    scheduler.Advance(-5.0);
    scheduler.Advance(std::numeric_limits<double>::infinity());
    scheduler.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(ticks, 0);
    scheduler.Advance(0.1);
    EXPECT_EQ(ticks, 1);
}

// --- ownership ---

TEST(SchedulerHandle, DestroyingTheHandleStopsTheTimer) {
    Scheduler scheduler;
    int ticks = 0;
    {
        TimerHandle h = scheduler.Interval(0.1, [&] { ++ticks; });
        scheduler.Advance(0.1);
    }
    // Ten more ticks would fall due here if the timer had outlived its handle.
    scheduler.Advance(1.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST(SchedulerHandle, TimerTiedToAnObjectEndsWithIt) {
    struct Ticker {
        int ticks = 0;
        TimerHandle timer;
    };
    Scheduler scheduler;
    int seen = 0;
    auto owner = std::make_unique<Ticker>();
    // The callback holds a raw pointer to the object that owns its timer. `seen` lives outside
    // that object, so the count can still be read after the owner is gone.
    owner->timer = scheduler.Interval(1.0, [&seen, t = owner.get()] { seen = ++t->ticks; });
    scheduler.Advance(2.0);
    owner.reset();
    scheduler.Advance(5.0);  // would touch freed memory if the timer lived on
    EXPECT_EQ(seen, 2);
}

TEST(SchedulerHandle, MovingKeepsTheTimerAndAssigningOverStopsTheOld) {
    Scheduler scheduler;
    int a = 0;
    int b = 0;
    TimerHandle first = scheduler.Interval(1.0, [&] { ++a; });
    TimerHandle moved = std::move(first);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(moved.IsActive());
    scheduler.Advance(1.0);
    EXPECT_EQ(a, 1);

    // The new timer is created at 1.0 and is due at 2.0, so the next Advance ticks b once while a
    // stays at 1.
    moved = scheduler.Interval(1.0, [&] { ++b; });
    scheduler.Advance(1.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 1u);
}

TEST(SchedulerHandle, MayOutliveTheScheduler) {
    auto scheduler = std::make_unique<Scheduler>();
    TimerHandle h = scheduler->Interval(1.0, [] {});
    TimerHandle step = scheduler->Step([](double) { return true; });
    EXPECT_TRUE(h.IsActive());
    scheduler.reset();
    EXPECT_FALSE(h.IsActive());
    // Disposing after the scheduler's death must do nothing harmful; `step` covers the same case
    // through the destructor.
    h.Dispose();
    // `step` is destroyed at the end of the test, after the scheduler.
}

TEST(SchedulerHandle, SchedulerMayDieHoldingCallbacksThatOwnHandles) {
    auto scheduler = std::make_unique<Scheduler>();
    // The shared pointer keeps the lambda copyable while all copies refer to one handle.
    auto inner = std::make_shared<TimerHandle>(scheduler->Interval(1.0, [] {}));
    TimerHandle outer = scheduler->Interval(1.0, [inner] {});
    inner.reset();  // now only the outer callback owns the inner handle
    // Destroying the outer callback destroys the inner handle, which then tries to cancel its
    // timer in a scheduler already being torn down. Reaching the next line is the whole check.
    scheduler.reset();
    SUCCEED();
}

TEST(SchedulerHandle, DisposingACallbackThatOwnsAHandleStopsBoth) {
    Scheduler scheduler;
    int innerTicks = 0;
    auto inner = std::make_shared<TimerHandle>(scheduler.Interval(1.0, [&] { ++innerTicks; }));
    TimerHandle outer = scheduler.Interval(1.0, [inner] {});
    inner.reset();
    EXPECT_EQ(scheduler.ActiveCount(), 2u);
    // Dispose has to release the callback itself, since its capture is the last owner of the inner
    // handle. The count must therefore drop from 2 to 0 without another Advance.
    outer.Dispose();
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
    scheduler.Advance(3.0);
    EXPECT_EQ(innerTicks, 0);
}

// --- changes from inside callbacks ---

TEST(SchedulerReentry, CancellingALaterTimerFromACallbackStopsIt) {
    Scheduler scheduler;
    int late = 0;
    TimerHandle victim = scheduler.Once(0.5, [&] { ++late; });
    // Both timers fall due within the same Advance, so the cancellation at 0.2 must still be
    // noticed before 0.5 is served.
    TimerHandle killer = scheduler.Once(0.2, [&] { victim.Dispose(); });
    scheduler.Advance(1.0);
    EXPECT_EQ(late, 0);
}

TEST(SchedulerReentry, ATimerMayDisposeItselfWhileTicking) {
    Scheduler scheduler;
    int ticks = 0;
    std::string captured = "kept alive during the call";
    TimerHandle self;
    // `captured` is copied into the callback and read after Dispose. If Dispose destroyed the
    // running callback at once, that read would touch freed memory.
    self = scheduler.Interval(0.1, [&, captured] {
        ++ticks;
        self.Dispose();
        EXPECT_EQ(captured, "kept alive during the call");
    });
    scheduler.Advance(1.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST(SchedulerReentry, ATimerAddedByACallbackCountsFromThatMoment) {
    Scheduler scheduler;
    std::vector<double> at;
    TimerHandle child;
    TimerHandle parent =
        scheduler.Once(0.4, [&] { child = scheduler.Once(0.5, [&] { at.push_back(scheduler.Now()); }); });
    scheduler.Advance(2.0);
    ASSERT_EQ(at.size(), 1u);
    // The child counts from the parent's due time, 0.4 + 0.5 = 0.9. Counted from the end of the
    // frame it would be due at 2.5 and would not fire at all.
    EXPECT_NEAR(at[0], 0.9, 1e-9);
}

TEST(SchedulerReentry, ManyAdditionsFromOneCallbackAllSurvive) {
    // Enough to make the entry list reallocate while a callback runs.
    Scheduler scheduler;
    std::vector<TimerHandle> children;
    int fired = 0;
    TimerHandle parent = scheduler.Once(0.1, [&] {
        for (int i = 0; i < 200; ++i) {
            // The handles must be stored, because dropping one would stop its timer. All 200 fall
            // due at 0.2, inside the Advance that is still running.
            children.push_back(scheduler.Once(0.1, [&] { ++fired; }));
        }
    });
    scheduler.Advance(1.0);
    EXPECT_EQ(fired, 200);
}

TEST(SchedulerReentry, StepAddedDuringAdvanceStartsOnTheNextOne) {
    Scheduler scheduler;
    int steps = 0;
    TimerHandle step;
    TimerHandle t = scheduler.Once(0.1, [&] {
        step = scheduler.Step([&](double) {
            ++steps;
            return true;
        });
    });
    scheduler.Advance(0.1);
    // Steps run after timers within an Advance, so the new step could have been reached in this
    // one; it must wait instead.
    EXPECT_EQ(steps, 0);
    scheduler.Advance(0.1);
    EXPECT_EQ(steps, 1);
}

// --- next-frame actions and steps ---

TEST(SchedulerFrames, NextFrameActionsRunFirstInPostingOrder) {
    Scheduler scheduler;
    std::vector<std::string> log;
    // The timer and the step are created before the next-frame actions, so the expected log can
    // come only from the order of phases, not of creation.
    TimerHandle timer = scheduler.Once(0.0, [&] { log.push_back("timer"); });
    TimerHandle step = scheduler.Step([&](double) {
        log.push_back("step");
        return false;
    });
    TimerHandle first = scheduler.NextFrame([&] { log.push_back("first"); });
    TimerHandle second = scheduler.NextFrame([&] { log.push_back("second"); });
    TimerHandle chained;
    TimerHandle third = scheduler.NextFrame([&] {
        log.push_back("third");
        // An action posted while the actions run waits for the next Advance, so one that keeps
        // reposting itself cannot trap a single Advance in a loop.
        chained = scheduler.NextFrame([&] { log.push_back("chained"); });
    });
    scheduler.Advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "timer", "step"}));
    log.clear();
    scheduler.Advance(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"chained"}));
}

TEST(SchedulerFrames, DisposedNextFrameActionDoesNotRun) {
    Scheduler scheduler;
    bool ran = false;
    TimerHandle h = scheduler.NextFrame([&] { ran = true; });
    h.Dispose();
    scheduler.Advance(0.016);
    EXPECT_FALSE(ran);
}

TEST(SchedulerFrames, StepRunsEachFrameUntilItReturnsFalse) {
    Scheduler scheduler;
    std::vector<double> deltas;
    TimerHandle h = scheduler.Step([&](double dt) {
        deltas.push_back(dt);
        // The third call makes the size 3 and returns false, so the frames of 0.04 and 0.05 are
        // not seen.
        return deltas.size() < 3;
    });
    EXPECT_TRUE(deltas.empty());
    for (double dt : {0.01, 0.02, 0.03, 0.04, 0.05}) {
        scheduler.Advance(dt);
    }
    EXPECT_EQ(deltas, (std::vector<double>{0.01, 0.02, 0.03}));
    EXPECT_FALSE(h.IsActive());
}

TEST(SchedulerFrames, StepsRunInCreationOrder) {
    Scheduler scheduler;
    std::string order;
    TimerHandle a = scheduler.Step([&](double) {
        order += 'a';
        return true;
    });
    TimerHandle b = scheduler.Step([&](double) {
        order += 'b';
        return true;
    });
    TimerHandle c = scheduler.Step([&](double) {
        order += 'c';
        return true;
    });
    // Removing the middle step must neither skip nor reorder its neighbours over the two frames.
    b.Dispose();
    scheduler.Advance(0.1);
    scheduler.Advance(0.1);
    EXPECT_EQ(order, "acac");
}

}  // namespace
}  // namespace rf
