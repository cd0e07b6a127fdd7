/*
 * Runs one set of timing tests over three record types that publish their remaining seconds
 * through timeLeft. That value is start time plus duration minus the current Unix time. The fake
 * clock supplies the time and the scheduler decides when a ticker fires, and the two are moved
 * separately. Tests therefore set the clock first and advance the scheduler second, so the tick
 * reads the new time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/Clock.h"
#include "engine/Scheduler.h"
#include "state/FiniteBooster.h"
#include "state/SpecialRoll.h"
#include "state/SpecialRollEffect.h"

namespace rf {
namespace {

// Drives the installed clock and a scheduler together, one second of game
// time moving the Unix clock by one second.
template <class Record>
class TimedRecord : public ::testing::Test {
protected:
    // The installed pointer refers to a fixture member, so TearDown clears it before that member
    // is destroyed.
    void SetUp() override { Clock::Install(&clock); }
    void TearDown() override { Clock::Install(nullptr); }

    // The special roll recomputes only while on offer.
    void Prepare(Record& r) {
        // Has to be a compile-time branch: an ordinary if would require isSpawned in each record
        // type.
        if constexpr (std::is_same_v<Record, SpecialRoll>) {
            r.isSpawned = true;
        } else {
            (void)r;
        }
    }

    // Seconds between two ticks. The tests scale their advances by it, so one body fits both
    // rates.
    static double Interval() { return std::is_same_v<Record, SpecialRoll> ? 0.1 : 1.0; }

    FakeClock clock{1000};
    Scheduler scheduler;
};

using TimedRecords = ::testing::Types<FiniteBooster, SpecialRoll, SpecialRollEffect>;
// The fixture is a template, so test bodies reach its members through "this->"; plain names would
// not be looked up in the dependent base.
TYPED_TEST_SUITE(TimedRecord, TimedRecords);

TYPED_TEST(TimedRecord, TimeBeforeFinishCountsDownAndGoesNegativeAfterTheEnd) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t startTime, duration, now, expected;
    };
    // The first row is 1000 + 60 - 1050 = 10. In the last two rows the finish time does not fit in
    // 64 bits, and the result stays at the maximum.
    const Case cases[] = {
        {1000, 60, 1050, 10},
        {1000, 60, 1065, -5},
        {1000, 60, 1060, 0},
        {1000, 60, 1000, 60},
        // A damaged save must not overflow.
        {kMax, 60, 0, kMax},
        {kMax, 60, -10, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        TypeParam r;
        r.startTime = c.startTime;
        r.duration = c.duration;
        EXPECT_EQ(r.TimeBeforeFinish(c.now), c.expected);
        // The call also publishes its result, so the returned and the observed value must agree.
        EXPECT_EQ(r.timeLeft.Value(), c.expected);
    }
}

// The result is the difference of the finish times: 1060 against 1090 gives -30. Different starts
// with the same finish, 1000 + 60 and 1050 + 10, compare as equal.
TYPED_TEST(TimedRecord, CompareToOrdersByFinishTime) {
    TypeParam early, late, sameFinish;
    early.startTime = 1000;
    early.duration = 60;
    late.startTime = 990;
    late.duration = 100;
    sameFinish.startTime = 1050;
    sameFinish.duration = 10;
    EXPECT_EQ(early.CompareTo(early), 0);
    EXPECT_EQ(early.CompareTo(late), -30);
    EXPECT_EQ(late.CompareTo(early), 30);
    EXPECT_EQ(early.CompareTo(sameFinish), 0);

    // Wider than an int: the sign survives.
    TypeParam far;
    // Cutting the difference to 32 bits would drop this term entirely and leave the sign to the
    // small remainder.
    far.startTime = int64_t{1} << 40;
    EXPECT_GT(far.CompareTo(early), 0);
    EXPECT_LT(early.CompareTo(far), 0);
}

TYPED_TEST(TimedRecord, TickerRecomputesFromTheClockEveryInterval) {
    TypeParam r;
    this->Prepare(r);
    r.startTime = 1000;
    r.duration = 60;
    const int64_t initial = r.timeLeft.Value();
    r.StartTicking(this->scheduler);

    this->clock.Set(1010);
    this->scheduler.Advance(this->Interval() * 0.5);
    EXPECT_EQ(r.timeLeft.Value(), initial);  // not yet an interval

    // The two half steps add up to one interval, so the scheduler must carry elapsed time over
    // between calls. The tick then gives 1060 - 1010 = 50.
    this->scheduler.Advance(this->Interval() * 0.5);
    EXPECT_EQ(r.timeLeft.Value(), 50);

    this->clock.Set(1070);
    this->scheduler.Advance(this->Interval());
    EXPECT_EQ(r.timeLeft.Value(), -10);
}

TYPED_TEST(TimedRecord, DisposeStopsTheTickerAndEndsSubscriptions) {
    TypeParam r;
    this->Prepare(r);
    r.startTime = 1000;
    r.duration = 60;
    r.StartTicking(this->scheduler);
    std::vector<int64_t> seen;
    auto sub = r.timeLeft.SubscribeChanges([&](const int64_t& v) { seen.push_back(v); });
    this->clock.Set(1001);
    this->scheduler.Advance(this->Interval());
    // Shows that ticker and subscription both worked before the disposal; otherwise the later
    // silence would prove nothing.
    ASSERT_EQ(seen, (std::vector<int64_t>{59}));
    EXPECT_TRUE(r.IsTicking());

    r.Dispose();
    EXPECT_FALSE(r.IsTicking());
    // The subscription handle is still in scope, so it was Dispose that removed the observer.
    EXPECT_FALSE(r.timeLeft.HasObservers());
    this->clock.Set(1002);
    this->scheduler.Advance(this->Interval() * 3);
    EXPECT_EQ(seen, (std::vector<int64_t>{59}));
    EXPECT_EQ(r.timeLeft.Value(), 59);
}

TYPED_TEST(TimedRecord, DestroyingTheRecordEndsItsTicker) {
    {
        // The inner scope destroys the record while the scheduler lives on, which takes the active
        // count from 1 to 0.
        TypeParam r;
        r.StartTicking(this->scheduler);
        EXPECT_EQ(this->scheduler.ActiveCount(), 1u);
    }
    EXPECT_EQ(this->scheduler.ActiveCount(), 0u);
    this->scheduler.Advance(1.0);  // nothing left to call into a dead record
}

TEST(TimedRecordDefaults, InitialTimeLeft) {
    EXPECT_EQ(FiniteBooster{}.timeLeft.Value(), 300);
    EXPECT_EQ(SpecialRoll{}.timeLeft.Value(), 10);
    EXPECT_EQ(SpecialRollEffect{}.timeLeft.Value(), 60);
}

TEST(SpecialRollTicking, RecomputesOnlyWhileSpawned) {
    FakeClock clock{1000};
    Clock::Install(&clock);
    Scheduler scheduler;
    SpecialRoll roll;
    roll.startTime = 1000;
    roll.duration = 5;
    roll.StartTicking(scheduler);

    clock.Set(1002);
    // Half a second spans several 0.1-second intervals, so the unchanged 10 comes from the flag
    // and not from a tick still pending.
    scheduler.Advance(0.5);
    EXPECT_EQ(roll.timeLeft.Value(), 10);  // offered but not yet shown

    roll.isSpawned = true;
    scheduler.Advance(0.1);
    EXPECT_EQ(roll.timeLeft.Value(), 3);

    roll.isSpawned = false;
    clock.Set(1004);
    scheduler.Advance(0.5);
    // A recomputation at 1004 would give 1; the value from the last spawned tick stays.
    EXPECT_EQ(roll.timeLeft.Value(), 3);
    Clock::Install(nullptr);
}

}  // namespace
}  // namespace rf
