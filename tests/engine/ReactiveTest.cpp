/*
 * Checks the observer types: a property that hands out its current value, a LargeNumber variant
 * that stores more finely than it announces, a subject with no current value, and the handles that
 * end subscriptions. Most tests subscribe a recording handler, push values and compare the
 * recorded list. Later tests add or remove handlers, or destroy the property, while a notification
 * is still running. A returned handle has to be kept in a variable or a bag, because its
 * destruction ends the subscription.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"

namespace rf {
namespace {

// Equal by key only, so a test can tell whether an "equal" value was stored.
struct Keyed {
    int key = 0;
    std::string payload;
    bool operator==(const Keyed& other) const { return key == other.key; }
};

// Keeps what a handler received, in order of arrival. The handler captures this, so a recorder
// must stay at its address and outlive the subscription; the tests declare it before the handle
// for that reason.
template <class T>
struct Recorder {
    std::vector<T> seen;
    auto Handler() {
        return [this](const T& v) { seen.push_back(v); };
    }
};

TEST(ReactiveProperty, DeliversTheCurrentValueOnSubscription) {
    ReactiveProperty<int> p(7);
    Recorder<int> r;
    const Subscription s = p.Subscribe(r.Handler());
    EXPECT_EQ(r.seen, std::vector<int>{7});

    Recorder<int> changes;
    // Unlike Subscribe, this makes no call of its own, so the list stays empty until the value
    // moves to 8.
    const Subscription c = p.SubscribeChanges(changes.Handler());
    EXPECT_TRUE(changes.seen.empty());
    p.SetValue(8);
    EXPECT_EQ(r.seen, (std::vector<int>{7, 8}));
    EXPECT_EQ(changes.seen, std::vector<int>{8});
}

TEST(ReactiveProperty, EqualPlainSetIsNeitherStoredNorAnnounced) {
    ReactiveProperty<Keyed> p(Keyed{1, "old"});
    Recorder<Keyed> r;
    const Subscription s = p.SubscribeChanges(r.Handler());

    p.SetValue(Keyed{1, "new"});
    EXPECT_TRUE(r.seen.empty());
    // Both values have key 1 and count as equal. The old payload shows that the set stopped before
    // storing, not merely before announcing.
    EXPECT_EQ(p.Value().payload, "old");

    p.SetValue(Keyed{2, "two"});
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].payload, "two");
}

TEST(ReactiveProperty, ForcedSetStoresAndAnnouncesAnEqualValue) {
    ReactiveProperty<Keyed> p(Keyed{1, "old"});
    Recorder<Keyed> r;
    const Subscription s = p.SubscribeChanges(r.Handler());
    p.SetValueAndForceNotify(Keyed{1, "new"});
    // Repeats the very same value: two entries in the list mean that a forced set skips the
    // comparison.
    p.SetValueAndForceNotify(Keyed{1, "new"});
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[1].payload, "new");
    EXPECT_EQ(p.Value().payload, "new");
}

TEST(LNReactiveProperty, StoresEveryValueButAnnouncesOnlyDifferences) {
    LNReactiveProperty p(LargeNumber(1.0001, 2));
    Recorder<LargeNumber> r;
    const Subscription s = p.Subscribe(r.Handler());
    ASSERT_EQ(r.seen.size(), 1u);

    p.SetValue(p.Value() + LargeNumber(100.0));  // 1.0002 M: equal at three decimals
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(p.Value().magnitude, 2);
    EXPECT_NEAR(p.Value().coefficient, 1.0002, 1e-12);

    // Small steps add up until the announced value moves.
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 100 raise the coefficient from 1.0002 to 1.0012. Each step is stored, but
        // just one of them is announced.
        p.SetValue(p.Value() + LargeNumber(100.0));
    }
    ASSERT_EQ(r.seen.size(), 2u);
    // The tolerance accepts 1.0009 to 1.0013, so the exact step at which the announcement falls is
    // left open.
    EXPECT_NEAR(r.seen.back().coefficient, 1.0011, 2e-4);
    EXPECT_NEAR(p.Value().coefficient, 1.0012, 1e-12);

    // Nothing differs here, yet forcing announces the value once more.
    p.SetValueAndForceNotify(p.Value());
    EXPECT_EQ(r.seen.size(), 3u);
}

TEST(Subscription, EndsWhenDestroyedOrDisposed) {
    ReactiveProperty<int> p(0);
    Recorder<int> r;
    {
        const Subscription s = p.SubscribeChanges(r.Handler());
        p.SetValue(1);
    }
    // The handle died with the block above, so this value reaches nobody.
    p.SetValue(2);
    EXPECT_EQ(r.seen, std::vector<int>{1});

    Subscription s = p.SubscribeChanges(r.Handler());
    // Moving hands the subscription over without ending it: the source turns inactive, but 3 still
    // arrives until the new owner disposes it.
    Subscription moved = std::move(s);
    EXPECT_FALSE(s.IsActive());
    p.SetValue(3);
    moved.Dispose();
    EXPECT_FALSE(moved.IsActive());
    p.SetValue(4);
    EXPECT_EQ(r.seen, (std::vector<int>{1, 3}));
    EXPECT_FALSE(p.HasObservers());
}

TEST(SubscriptionBag, ClearingEndsAllItsSubscriptions) {
    ReactiveProperty<int> a(0);
    LNReactiveProperty b;
    Subject<int> c;
    int calls = 0;
    // One bag takes handles from three differently typed observables, so the handle type does not
    // depend on the value type.
    SubscriptionBag bag;
    bag += a.SubscribeChanges([&](int) { ++calls; });
    bag += b.SubscribeChanges([&](const LargeNumber&) { ++calls; });
    bag.Add(c.Subscribe([&](int) { ++calls; }));
    a.SetValue(1);
    b.SetValue(LargeNumber(5.0));
    c.OnNext(1);
    ASSERT_EQ(calls, 3);

    bag.Clear();
    EXPECT_EQ(bag.Size(), 0u);
    a.SetValue(2);
    b.SetValue(LargeNumber(6.0));
    c.OnNext(2);
    EXPECT_EQ(calls, 3);
}

TEST(Subscription, OutlivingTheObservableIsHarmless) {
    int calls = 0;
    Subscription fromProperty;
    Subscription fromSubject;
    SubscriptionBag bag;
    {
        auto p = std::make_unique<LNReactiveProperty>();
        Subject<int> subject;
        fromProperty = p->SubscribeChanges([&](const LargeNumber&) { ++calls; });
        fromSubject = subject.Subscribe([&](int) { ++calls; });
        bag += p->Subscribe([&](const LargeNumber&) { ++calls; });
    }
    // The property is already freed, so the handle has to know that its observable is gone instead
    // of reaching into it.
    fromProperty.Dispose();
    EXPECT_FALSE(fromProperty.IsActive());
    bag.Clear();
    EXPECT_EQ(calls, 1);  // the delivery at subscription only
    // fromSubject ends with the test, after its subject.
}

TEST(ReactiveProperty, DisposeEndsSubscriptions) {
    ReactiveProperty<int> p(0);
    Recorder<int> r;
    Subscription s = p.SubscribeChanges(r.Handler());
    p.Dispose();
    // Setting a value after disposal is allowed; it just finds no observers.
    p.SetValue(1);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(p.HasObservers());
    // The property has dropped this subscription already, so ending it a second time must do
    // nothing.
    s.Dispose();
}

TEST(ReactiveProperty, UnsubscribingInsideANotificationIsSafe) {
    ReactiveProperty<int> p(0);
    std::vector<std::string> calls;
    Subscription self;
    Subscription later;
    // The handler uses self by reference, which works because SubscribeChanges does not call it
    // before the assignment is done. With Subscribe, self would still be empty during the first
    // delivery.
    self = p.SubscribeChanges([&](int v) {
        calls.push_back("self " + std::to_string(v));
        self.Dispose();
    });
    const Subscription killer = p.SubscribeChanges([&](int v) {
        calls.push_back("killer " + std::to_string(v));
        later.Dispose();
    });
    later = p.SubscribeChanges([&](int v) { calls.push_back("later " + std::to_string(v)); });

    // During this round the first handler removes itself and the second removes the third before
    // its turn. The removals must neither skip the second handler nor let the third run, and only
    // the second is left for value 2.
    p.SetValue(1);
    p.SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "killer 1", "killer 2"}));
}

TEST(ReactiveProperty, SubscribingInsideANotificationSeesOnlyLaterValues) {
    ReactiveProperty<int> p(0);
    Recorder<int> inner;
    Subscription innerSub;
    const Subscription outer = p.SubscribeChanges([&](int) {
        // Subscribes on the first value only; without the guard, value 2 would replace the inner
        // subscription.
        if (!innerSub.IsActive()) {
            innerSub = p.Subscribe(inner.Handler());
        }
    });
    p.SetValue(1);
    // The running round must not reach the new handler as well, or the list would read 1, 1.
    EXPECT_EQ(inner.seen, std::vector<int>{1});  // its delivery at subscription
    p.SetValue(2);
    EXPECT_EQ(inner.seen, (std::vector<int>{1, 2}));
}

TEST(ReactiveProperty, OwnerDestroyedInsideANotificationStopsDelivery) {
    auto p = std::make_unique<ReactiveProperty<int>>(0);
    int after = 0;
    SubscriptionBag bag;
    // Destroys the property while its own SetValue is still on the stack. The notifying code then
    // has to stop without touching members or calling the second handler.
    bag += p->SubscribeChanges([&](int) { p.reset(); });
    bag += p->SubscribeChanges([&](int) { ++after; });
    p->SetValue(1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(after, 0);
    bag.Clear();
}

TEST(ReactiveProperty, DisposedInsideANotificationStopsDelivery) {
    ReactiveProperty<int> p(0);
    int after = 0;
    SubscriptionBag bag;
    bag += p.SubscribeChanges([&](int) { p.Dispose(); });
    bag += p.SubscribeChanges([&](int) { ++after; });
    p.SetValue(1);
    // Unlike the destroyed property above, this one lives on, so a second round can check that
    // disposal lasts.
    p.SetValue(2);
    EXPECT_EQ(after, 0);
}

TEST(ReactiveProperty, ThrowingHandlerLeavesThePropertyUsable) {
    ReactiveProperty<int> p(0);
    Subscription thrower = p.SubscribeChanges([](int v) {
        if (v == 1) {
            throw std::runtime_error("boom");
        }
    });
    // The exception travels through SetValue to its caller. A property that still believed itself
    // to be notifying afterwards could hold back the changes made below.
    EXPECT_THROW(p.SetValue(1), std::runtime_error);

    // Additions and removals after the failed notification take effect.
    Recorder<int> r;
    const Subscription s = p.SubscribeChanges(r.Handler());
    thrower.Dispose();
    p.SetValue(2);
    EXPECT_EQ(r.seen, std::vector<int>{2});
}

TEST(ReactiveProperty, CopyTakesTheValueNotTheObservers) {
    ReactiveProperty<int> p(3);
    Recorder<int> r;
    const Subscription s = p.SubscribeChanges(r.Handler());
    // The copy starts at 3 with an empty observer list; a shared list would announce its 4 to the
    // original's subscriber.
    ReactiveProperty<int> copy(p);
    copy.SetValue(4);
    EXPECT_EQ(copy.Value(), 4);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(copy.HasObservers());
}

TEST(ReactiveProperty, MovedPropertyKeepsItsObservers) {
    ReactiveProperty<int> p(3);
    Recorder<int> r;
    const Subscription s = p.SubscribeChanges(r.Handler());
    ReactiveProperty<int> moved(std::move(p));
    // The handle came from the source property, yet its handler now follows the moved one.
    moved.SetValue(4);
    EXPECT_EQ(r.seen, std::vector<int>{4});
}

TEST(Subject, DeliversOnlyLaterValues) {
    Subject<int> subject;
    // With no subscriber this value is lost, because a subject keeps nothing for those who come
    // later.
    subject.OnNext(1);
    Recorder<int> r;
    const Subscription s = subject.Subscribe(r.Handler());
    EXPECT_TRUE(r.seen.empty());
    subject.OnNext(2);
    // The repeated 2 is delivered too: a subject does not compare values as a property does.
    subject.OnNext(2);
    EXPECT_EQ(r.seen, (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace rf
