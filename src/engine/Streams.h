#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"

namespace rf {

// Stream operators over the observables of Reactive.h.
//
// An operator is a small copyable description of a pipeline; nothing happens
// until it is subscribed. Each Subscribe builds its own pipeline over the
// sources (as cold streams do), so a property source delivers its current
// value into the pipeline at that moment. The returned Subscription owns the
// pipeline: disposing it, or letting it go, ends it. Operators can be fed
// into operators (Zip of a Zip); they keep holders (properties, subjects) by
// address and other operators by value, so a description must not outlive
// the holders it names, while a Subscription may.
//
// Building a pipeline allocates; passing a notification through one does not
// (beyond what copying the values themselves costs).

template <class S>
struct StreamTraits;

template <class T>
struct StreamTraits<ReactiveProperty<T>> {
    using Value = T;
};

template <>
struct StreamTraits<LNReactiveProperty> {
    using Value = LargeNumber;
};

template <class T>
struct StreamTraits<Subject<T>> {
    using Value = T;
};

template <class S>
requires requires {
    typename S::Value;
}
struct StreamTraits<S> {
    using Value = typename S::Value;
};

template <class S>
using StreamValue = typename StreamTraits<std::remove_cvref_t<S>>::Value;

namespace detail {

template <class S>
concept StreamOperator = requires {
    typename S::Value;
};

// How an operator keeps one of its sources.
template <class S>
class SourceRef {
public:
    explicit SourceRef(const S& source) : _source(&source) {}
    Subscription Subscribe(std::function<void(const StreamValue<S>&)> handler) const {
        return _source->Subscribe(std::move(handler));
    }

private:
    const S* _source;
};

template <StreamOperator S>
class SourceRef<S> {
public:
    explicit SourceRef(const S& source) : _source(source) {}
    Subscription Subscribe(std::function<void(const StreamValue<S>&)> handler) const {
        return _source.Subscribe(std::move(handler));
    }

private:
    S _source;
};

// A first-in first-out queue that keeps its storage once it has grown, so a
// warm Zip queues without allocating.
template <class T>
class ValueQueue {
public:
    bool Empty() const { return _head == _items.size(); }

    void Push(const T& value) {
        if (Empty()) {
            _items.clear();
            _head = 0;
        } else if (_head > 0 && _head * 2 >= _items.size()) {
            _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head));
            _head = 0;
        }
        _items.push_back(value);
    }

    T Pop() {
        T value = std::move(_items[_head]);
        ++_head;
        return value;
    }

private:
    std::vector<T> _items;
    std::size_t _head = 0;
};

// The Subscription that ends a pipeline: it drops the pipeline's own links to
// its sources, then the pipeline.
template <class Link>
Subscription OwningSubscription(std::shared_ptr<Link> link) {
    return Subscription([link = std::move(link)] { link->Stop(); });
}

}  // namespace detail

// Only the values that pass `pred`, including a property's delivery at
// subscription.
template <class S, class Pred>
class WhereStream {
public:
    using Value = StreamValue<S>;

    WhereStream(const S& source, Pred pred) : _source(source), _pred(std::move(pred)) {}

    Subscription Subscribe(std::function<void(const Value&)> handler) const {
        return _source.Subscribe([pred = _pred, handler = std::move(handler)](const Value& v) {
            if (pred(v)) {
                handler(v);
            }
        });
    }

private:
    detail::SourceRef<S> _source;
    Pred _pred;
};

template <class S, class Pred>
WhereStream<std::remove_cvref_t<S>, std::decay_t<Pred>> Where(const S& source, Pred&& pred) {
    return {source, std::forward<Pred>(pred)};
}

template <class S, class Pred, class Fn>
[[nodiscard]] Subscription SubscribeWhere(const S& source, Pred&& pred, Fn&& fn) {
    return Where(source, std::forward<Pred>(pred)).Subscribe(std::forward<Fn>(fn));
}

// The "filtered to true" of flags: `fn` runs at once if the flag is already
// true, and on every later change to true.
[[nodiscard]] Subscription SubscribeWhenTrue(const ReactiveProperty<bool>& flag, std::function<void()> fn);

// `selector(a, b)` of the latest values of both sources: first once both
// have delivered a value, then on every value of either.
template <class SA, class SB, class Sel>
class CombineLatestStream {
public:
    using A = StreamValue<SA>;
    using B = StreamValue<SB>;
    using Value = std::decay_t<std::invoke_result_t<const Sel&, const A&, const B&>>;

    CombineLatestStream(const SA& a, const SB& b, Sel selector) : _a(a), _b(b), _selector(std::move(selector)) {}

    Subscription Subscribe(std::function<void(const Value&)> handler) const {
        auto link = std::make_shared<Link>(_selector, std::move(handler));
        std::weak_ptr<Link> weak = link;
        link->fromA = _a.Subscribe([weak](const A& v) {
            if (auto l = weak.lock()) {
                l->latestA = v;
                l->Fire();
            }
        });
        link->fromB = _b.Subscribe([weak](const B& v) {
            if (auto l = weak.lock()) {
                l->latestB = v;
                l->Fire();
            }
        });
        return detail::OwningSubscription(std::move(link));
    }

private:
    struct Link {
        Link(Sel s, std::function<void(const Value&)> h) : selector(std::move(s)), handler(std::move(h)) {}
        void Fire() {
            if (latestA && latestB) {
                handler(selector(*latestA, *latestB));
            }
        }
        void Stop() {
            fromA.Dispose();
            fromB.Dispose();
        }
        Sel selector;
        std::function<void(const Value&)> handler;
        std::optional<A> latestA;
        std::optional<B> latestB;
        Subscription fromA;
        Subscription fromB;
    };

    detail::SourceRef<SA> _a;
    detail::SourceRef<SB> _b;
    Sel _selector;
};

template <class SA, class SB, class Sel>
CombineLatestStream<std::remove_cvref_t<SA>, std::remove_cvref_t<SB>, std::decay_t<Sel>> CombineLatest(const SA& a,
                                                                                                       const SB& b,
                                                                                                       Sel&& selector) {
    return {a, b, std::forward<Sel>(selector)};
}

// Pairs the n-th value of `a` with the n-th value of `b` and delivers
// `selector(a, b)` for each pair. A side that runs ahead is queued.
template <class SA, class SB, class Sel>
class ZipStream {
public:
    using A = StreamValue<SA>;
    using B = StreamValue<SB>;
    using Value = std::decay_t<std::invoke_result_t<const Sel&, const A&, const B&>>;

    ZipStream(const SA& a, const SB& b, Sel selector) : _a(a), _b(b), _selector(std::move(selector)) {}

    Subscription Subscribe(std::function<void(const Value&)> handler) const {
        auto link = std::make_shared<Link>(_selector, std::move(handler));
        std::weak_ptr<Link> weak = link;
        link->fromA = _a.Subscribe([weak](const A& v) {
            if (auto l = weak.lock()) {
                if (l->queuedB.Empty()) {
                    l->queuedA.Push(v);
                } else {
                    const B b = l->queuedB.Pop();
                    l->handler(l->selector(v, b));
                }
            }
        });
        link->fromB = _b.Subscribe([weak](const B& v) {
            if (auto l = weak.lock()) {
                if (l->queuedA.Empty()) {
                    l->queuedB.Push(v);
                } else {
                    const A a = l->queuedA.Pop();
                    l->handler(l->selector(a, v));
                }
            }
        });
        return detail::OwningSubscription(std::move(link));
    }

private:
    struct Link {
        Link(Sel s, std::function<void(const Value&)> h) : selector(std::move(s)), handler(std::move(h)) {}
        void Stop() {
            fromA.Dispose();
            fromB.Dispose();
        }
        Sel selector;
        std::function<void(const Value&)> handler;
        detail::ValueQueue<A> queuedA;
        detail::ValueQueue<B> queuedB;
        Subscription fromA;
        Subscription fromB;
    };

    detail::SourceRef<SA> _a;
    detail::SourceRef<SB> _b;
    Sel _selector;
};

template <class SA, class SB, class Sel>
ZipStream<std::remove_cvref_t<SA>, std::remove_cvref_t<SB>, std::decay_t<Sel>> Zip(const SA& a, const SB& b,
                                                                                   Sel&& selector) {
    return {a, b, std::forward<Sel>(selector)};
}

// A value watched every frame: `sample()` is read once when the watch starts
// (and handed on at once), then once per scheduler frame, and handed on
// whenever it differs from the last value handed on (by `equal`). The watch
// runs until the Subscription ends; a watch whose scheduler has gone stops.
template <class Sample, class Fn, class Equal = std::equal_to<>>
[[nodiscard]] Subscription EveryValueChanged(Scheduler& scheduler, Sample sample, Fn fn, Equal equal = {}) {
    using Value = std::decay_t<std::invoke_result_t<Sample&>>;
    struct Watch {
        Watch(Sample s, Fn f, Equal e) : sample(std::move(s)), fn(std::move(f)), equal(std::move(e)), last(sample()) {}
        void Stop() { step.Dispose(); }
        Sample sample;
        Fn fn;
        Equal equal;
        Value last;
        TimerHandle step;
    };
    auto watch = std::make_shared<Watch>(std::move(sample), std::move(fn), std::move(equal));
    std::weak_ptr<Watch> weak = watch;
    watch->step = scheduler.Step([weak](double) {
        auto w = weak.lock();
        if (!w) {
            return false;
        }
        Value current = w->sample();
        if (!w->equal(current, w->last)) {
            w->last = std::move(current);
            w->fn(static_cast<const Value&>(w->last));
        }
        return true;
    });
    watch->fn(static_cast<const Value&>(watch->last));
    return detail::OwningSubscription(std::move(watch));
}

}  // namespace rf
