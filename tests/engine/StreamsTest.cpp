/*
 * Feeds subjects and properties by hand and compares the exact sequence of values that reaches
 * each subscriber through the filtering, combining, pairing and polling operators. Values arrive
 * synchronously, inside the call that pushes them or inside Scheduler::Advance for polled values,
 * so the expectations can follow directly. A property hands its current value to a new subscriber
 * while a subject does not, and many of the expected sequences rest on that difference. Later
 * tests cover how a pipeline ends and that a warmed-up one no longer allocates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MallocCounter.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "engine/Streams.h"
#include "numbers/LargeNumber.h"

namespace rf {
namespace {

// The handler captures this, so a recorder must stay where it is and outlive its subscription.
// Declaring it before the subscription is enough, because locals are destroyed in reverse order.
template <class T>
struct Recorder {
    std::vector<T> seen;
    auto Handler() {
        return [this](const T& v) { seen.push_back(v); };
    }
};

const auto kEven = [](const int& v) { return v % 2 == 0; };

TEST(Where, PassesOnlyMatchingValuesIncludingTheDeliveryAtSubscription) {
    ReactiveProperty<int> even(4);
    ReactiveProperty<int> odd(3);
    Recorder<int> fromEven;
    Recorder<int> fromOdd;
    // Each property offers its current value during the subscribe call, and the filter applies to
    // that delivery too: 4 gets through, 3 does not.
    const Subscription a = SubscribeWhere(even, kEven, fromEven.Handler());
    const Subscription b = SubscribeWhere(odd, kEven, fromOdd.Handler());
    EXPECT_EQ(fromEven.seen, std::vector<int>{4});
    EXPECT_TRUE(fromOdd.seen.empty());

    for (int v : {5, 6, 7, 8}) {
        even.SetValue(v);
        odd.SetValue(v);
    }
    EXPECT_EQ(fromEven.seen, (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(fromOdd.seen, (std::vector<int>{6, 8}));
}

TEST(Where, OverASubjectSeesOnlyLaterValues) {
    Subject<int> subject;
    // This 2 has no subscriber yet and is not kept. The 2 expected below comes from the loop; a
    // replay would give {2, 2, 4}.
    subject.OnNext(2);
    Recorder<int> r;
    const Subscription s = SubscribeWhere(subject, kEven, r.Handler());
    for (int v : {1, 2, 3, 4}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(r.seen, (std::vector<int>{2, 4}));
}

TEST(Where, FiltersAnAmountAndAForcedEqualValue) {
    LNReactiveProperty amount;
    int payouts = 0;
    const Subscription s = SubscribeWhere(
        amount, [](const LargeNumber& v) { return !v.IsZero(); }, [&](const LargeNumber&) { ++payouts; });
    EXPECT_EQ(payouts, 0);  // zero at subscription is filtered out
    // Forcing skips the property's equality check, so the same 5 counts as two payouts. The forced
    // zero that follows is delivered as well but stopped by the filter, which leaves the count at
    // 2.
    amount.SetValueAndForceNotify(LargeNumber(5.0));
    amount.SetValueAndForceNotify(LargeNumber(5.0));
    amount.SetValueAndForceNotify(LargeNumber{});
    EXPECT_EQ(payouts, 2);
}

TEST(SubscribeWhenTrue, RunsAtOnceWhenAlreadyTrueAndOnEveryChangeToTrue) {
    ReactiveProperty<bool> up(true);
    ReactiveProperty<bool> down(false);
    int upCalls = 0;
    int downCalls = 0;
    const Subscription a = SubscribeWhenTrue(up, [&] { ++upCalls; });
    const Subscription b = SubscribeWhenTrue(down, [&] { ++downCalls; });
    EXPECT_EQ(upCalls, 1);
    EXPECT_EQ(downCalls, 0);

    // The first and last of these four calls count. The forced false does notify, but it is not
    // true and so must not run the callback.
    down.SetValue(true);
    down.SetValue(false);
    down.SetValueAndForceNotify(false);
    down.SetValueAndForceNotify(true);
    EXPECT_EQ(downCalls, 2);
}

TEST(CombineLatest, FiresOnceBothHaveAValueThenOnEveryValueOfEither) {
    Subject<int> a;
    Subject<std::string> b;
    Recorder<std::string> r;
    const Subscription s =
        CombineLatest(a, b, [](int x, const std::string& y) { return std::to_string(x) + y; }).Subscribe(r.Handler());
    // Nothing can fire until b has a value. Meanwhile 2 replaces 1 as the latest value of a, so
    // the first result is "2x" and there is never a "1x".
    a.OnNext(1);
    a.OnNext(2);
    EXPECT_TRUE(r.seen.empty());
    b.OnNext("x");
    a.OnNext(3);
    b.OnNext("y");
    // A repeated value is still a new value: the operator does not compare with the previous
    // result, so "3y" arrives twice.
    b.OnNext("y");
    EXPECT_EQ(r.seen, (std::vector<std::string>{"2x", "3x", "3y", "3y"}));
}

TEST(CombineLatest, OfTwoPropertiesFiresAtSubscription) {
    ReactiveProperty<int> a(2);
    ReactiveProperty<int> b(10);
    Recorder<int> r;
    // Both properties deliver during this call, yet just one result comes out, 2 * 10 = 20,
    // because the first delivery finds the other side still empty. Setting b to 11 then reuses the
    // stored 2 and gives 22.
    const Subscription s = CombineLatest(a, b, [](int x, int y) { return x * y; }).Subscribe(r.Handler());
    EXPECT_EQ(r.seen, std::vector<int>{20});
    b.SetValue(11);
    EXPECT_EQ(r.seen, (std::vector<int>{20, 22}));
}

TEST(Zip, PairsValuesOneByOneInOrderQueuingTheSideAhead) {
    Subject<int> a;
    Subject<int> b;
    std::vector<std::pair<int, int>> pairs;
    const Subscription s = Zip(a, b, [](int x, int y) {
                               return std::make_pair(x, y);
                           }).Subscribe([&](const std::pair<int, int>& p) { pairs.push_back(p); });
    // All three values queue on the a side. The 10 takes the oldest of them, 1, where
    // CombineLatest would have used 3.
    a.OnNext(1);
    a.OnNext(2);
    a.OnNext(3);
    b.OnNext(10);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 10}}));
    // 20 and 30 use up the waiting 2 and 3. Now b runs ahead: 40 and 50 queue on its side, and the
    // 4 from a takes 40.
    b.OnNext(20);
    b.OnNext(30);
    b.OnNext(40);
    b.OnNext(50);
    a.OnNext(4);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    b.OnNext(60);  // joins 50, which still waits
    // 5 meets 50 and 6 meets 60, which empties the b side. 7 is then the value that waits, until
    // 70 arrives, so the lead changes sides a second time.
    a.OnNext(5);
    a.OnNext(6);
    a.OnNext(7);
    EXPECT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs[4], std::make_pair(5, 50));
    EXPECT_EQ(pairs[5], std::make_pair(6, 60));
    b.OnNext(70);
    EXPECT_EQ(pairs.back(), std::make_pair(7, 70));
}

TEST(Zip, ChainedOverPropertiesDeliversTheSumAtSubscription) {
    LNReactiveProperty first(LargeNumber(1.0));
    LNReactiveProperty second(LargeNumber(20.0));
    LNReactiveProperty third(LargeNumber(300.0));
    const auto add = [](const LargeNumber& x, const LargeNumber& y) { return LargeNumber::AddNonAlloc({}, x, y); };
    Recorder<LargeNumber> r;
    // The inner zip acts as a source for the outer one. At subscription it yields 1 + 20 = 21, and
    // the outer zip adds 300 to make 321, all before Subscribe returns.
    const Subscription s = Zip(Zip(first, second, add), third, add).Subscribe(r.Handler());
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0], LargeNumber(321.0));

    // A new sum needs a new value from every source.
    first.SetValue(LargeNumber(2.0));
    // The inner pair is now complete and gives 2 + 30 = 32, which waits in the outer zip. The 400
    // from the third property releases it as 432.
    second.SetValue(LargeNumber(30.0));
    EXPECT_EQ(r.seen.size(), 1u);
    third.SetValue(LargeNumber(400.0));
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[1], LargeNumber(432.0));
}

TEST(Zip, EachSubscriptionPairsFromItsOwnStart) {
    Subject<int> a;
    Subject<int> b;
    // The zipped stream can be subscribed to repeatedly, and each subscription has its own queues.
    // The early one pairs 1 with 2 and gives 102. The late one missed the 1, so its 2 waits for
    // the 3 and gives 302.
    const auto zipped = Zip(a, b, [](int x, int y) { return x * 100 + y; });
    Recorder<int> early;
    const Subscription s1 = zipped.Subscribe(early.Handler());
    a.OnNext(1);
    Recorder<int> late;
    const Subscription s2 = zipped.Subscribe(late.Handler());
    b.OnNext(2);
    a.OnNext(3);
    EXPECT_EQ(early.seen, std::vector<int>{102});
    EXPECT_EQ(late.seen, std::vector<int>{302});
}

// The ways a pipeline ends: its subscription goes, it is disposed from inside
// its own handler, or its source goes first.
TEST(StreamLifetime, PipelinesEndWithTheirSubscription) {
    Subject<int> a;
    ReactiveProperty<int> b(1);
    Recorder<int> r;
    {
        // b supplies its 1 at once and a's 1 completes the sum of 2. When the scope ends, the
        // subscription has to detach from both sources, which the HasObservers checks confirm.
        const Subscription s = CombineLatest(a, b, [](int x, int y) { return x + y; }).Subscribe(r.Handler());
        a.OnNext(1);
    }
    a.OnNext(5);
    b.SetValue(7);
    EXPECT_EQ(r.seen, std::vector<int>{2});
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(b.HasObservers());

    // Declared ahead of the pipeline so that the handler can reach it by reference. The subject a
    // delivers nothing at subscription, so self is already assigned when the handler first runs.
    // Disposing there ends the pipeline while its own handler is still executing.
    Subscription self;
    int calls = 0;
    self = Zip(a, b, [](int x, int y) { return x + y; }).Subscribe([&](const int&) {
        ++calls;
        self.Dispose();
    });
    a.OnNext(1);  // pairs with b's 7 at subscription, then ends itself
    // Together with b's 8 this would make a second pair if the pipeline were still alive, so a
    // count of 1 shows that it has ended.
    a.OnNext(2);
    b.SetValue(8);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.HasObservers());

    // Here the source is destroyed first, so the later Dispose must cope with a subject that no
    // longer exists.
    Subscription outlives;
    {
        Subject<int> shortLived;
        outlives = SubscribeWhere(shortLived, kEven, r.Handler());
    }
    outlives.Dispose();
}

TEST(EveryValueChanged, HandsOnTheFirstValueAtOnceThenEachChangeOncePerFrame) {
    Scheduler scheduler;
    int value = 1;
    int samples = 0;
    Recorder<int> r;
    // The getter is sampled once during this call and its value is handed on without waiting for a
    // frame.
    Subscription watch = EveryValueChanged(
        scheduler,
        [&] {
            ++samples;
            return value;
        },
        r.Handler());
    EXPECT_EQ(r.seen, std::vector<int>{1});

    // The four frames see 1, 3, 3 and 1. The first and third repeat the value before them and
    // report nothing; the 2 is overwritten before a frame can sample it. Going back to 1 counts as
    // a change, since the comparison is with the previous value and not with all earlier ones.
    scheduler.Advance(0.016);
    value = 2;
    value = 3;  // only what a frame sees counts
    scheduler.Advance(0.016);
    scheduler.Advance(0.016);
    value = 1;
    scheduler.Advance(0.016);
    EXPECT_EQ(r.seen, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(samples, 5);  // at the start and once in each of four frames

    watch.Dispose();
    value = 9;
    scheduler.Advance(0.016);
    EXPECT_EQ(samples, 5);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST(EveryValueChanged, ComparesByTheGivenEqualityAndSurvivesItsScheduler) {
    // Both objects hold the same kind, so only a comparison of their addresses can tell them
    // apart.
    struct Effect {
        int kind;
    };
    Effect green{1};
    Effect blue{1};
    const Effect* current = &green;
    std::vector<const Effect*> seen;
    Subscription watch;
    {
        Scheduler scheduler;
        // Watching a reference: a different object with equal contents is a change.
        watch = EveryValueChanged(
            scheduler, [&] { return current; }, [&](const Effect* e) { seen.push_back(e); });
        current = &blue;
        scheduler.Advance(0.016);
        // Null is a value like any other here: changing to it is reported once.
        current = nullptr;
        scheduler.Advance(0.016);
    }
    EXPECT_EQ(seen, (std::vector<const Effect*>{&green, &blue, nullptr}));
    // The scheduler went out of scope above, so this Dispose runs after the thing that drove the
    // watch is gone.
    watch.Dispose();

    Scheduler scheduler;
    int value = 10;
    Recorder<int> byTens;
    // The last argument replaces ==, treating numbers with the same tens digit as equal. 11 and 19
    // match 10, 20 differs, 25 matches 20 and 31 differs, which leaves 10, 20 and 31.
    const Subscription tens = EveryValueChanged(
        scheduler, [&] { return value; }, byTens.Handler(), [](int x, int y) { return x / 10 == y / 10; });
    for (int v : {11, 19, 20, 25, 31}) {
        value = v;
        scheduler.Advance(0.016);
    }
    EXPECT_EQ(byTens.seen, (std::vector<int>{10, 20, 31}));
}

TEST(StreamAllocation, WarmNotificationsAllocateNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    Scheduler scheduler;
    LNReactiveProperty amount;
    ReactiveProperty<bool> flag(false);
    Subject<int> left;
    Subject<int> right;
    LargeNumber sum;
    int hits = 0;
    int watched = 0;
    // Keeps all the subscriptions alive for both runs. It is declared after the sources and
    // counters that the handlers refer to, so it is destroyed before them.
    SubscriptionBag bag;
    bag += SubscribeWhere(
        amount, [](const LargeNumber& v) { return !v.IsZero(); }, [&](const LargeNumber& v) { sum = sum + v; });
    bag += SubscribeWhenTrue(flag, [&] { ++hits; });
    bag += CombineLatest(amount, flag, [](const LargeNumber& v, bool f) {
               return f ? v : LargeNumber{};
           }).Subscribe([&](const LargeNumber& v) { sum = sum + v; });
    bag += Zip(left, right, [](int x, int y) { return x + y; }).Subscribe([&](const int& v) { hits += v; });
    bag += EveryValueChanged(
        scheduler, [&] { return hits; }, [&](int) { ++watched; });

    // Each round pushes two values left before any right, so the zip really queues. In round 3 the
    // pairs add 4 + 4 = 8 to hits. Because hits grows in every round, the watcher has a change to
    // report on every frame. The flag alternates, so SetValue is a real change each time.
    const auto frames = [&] {
        for (int i = 0; i < 200; ++i) {
            amount.SetValueAndForceNotify(LargeNumber(1.0 + i));
            flag.SetValue(i % 2 == 0);
            left.OnNext(i);
            left.OnNext(i);
            right.OnNext(1);
            right.OnNext(1);
            scheduler.Advance(1.0 / 60);
        }
    };
    // The counter itself sees a pipeline being built.
    EXPECT_GT(test::MallocsDuring([&] { bag += SubscribeWhenTrue(flag, [&] { ++hits; }); }), 0);
    frames();  // warm: queues and the scheduler reach their working size
    const int watchedBefore = watched;
    // The second run repeats the first one exactly, so no queue has to grow beyond the size it
    // already reached.
    EXPECT_EQ(test::MallocsDuring(frames), 0);
    // Without these two checks, a pipeline that delivered nothing would also pass the
    // zero-allocation test.
    EXPECT_GT(watched, watchedBefore);
    EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace rf
