#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

// An owned link to an observable. Destroying or disposing it unsubscribes;
// it outliving the observable is harmless.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (_unsubscribe) {
            auto f = std::exchange(_unsubscribe, nullptr);
            f();
        }
    }
    bool IsActive() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

// Subscriptions that end together: with the owning object, or when a pooled
// view is rebound.
class SubscriptionBag {
public:
    void Add(Subscription s) { _items.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { _items.clear(); }
    std::size_t Size() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
};

namespace detail {

// Observer list that tolerates subscribing and unsubscribing from inside a
// notification: removals are deferred, additions wait until the outermost
// notification is done.
template <class T>
class ObserverList {
public:
    using Handler = std::function<void(const T&)>;

    uint64_t Add(Handler h) {
        const uint64_t id = _nextId++;
        if (_depth > 0) {
            _pending.push_back({id, std::move(h), true});
        } else {
            _slots.push_back({id, std::move(h), true});
        }
        return id;
    }

    void Remove(uint64_t id) {
        for (auto* list : {&_slots, &_pending}) {
            for (auto& s : *list) {
                if (s.id == id && s.alive) {
                    s.alive = false;
                    _dirty = true;
                }
            }
        }
        Compact();
    }

    void Emit(const T& value) {
        // A throwing handler must not leave the list stuck "inside" a
        // notification, or later additions and removals would never land.
        struct Depth {
            ObserverList& list;
            explicit Depth(ObserverList& l) : list(l) { ++list._depth; }
            ~Depth() {
                --list._depth;
                list.Compact();
            }
            Depth(const Depth&) = delete;
            Depth& operator=(const Depth&) = delete;
        } depth(*this);
        for (std::size_t i = 0; i < _slots.size() && !_closed; ++i) {
            if (_slots[i].alive) {
                _slots[i].handler(value);
            }
        }
    }

    // The holder has gone (or was disposed), possibly from inside one of the
    // handlers: deliver nothing more, not even the rest of this notification.
    void Close() { _closed = true; }

    bool Empty() const { return _slots.empty() && _pending.empty(); }

private:
    struct Slot {
        uint64_t id;
        Handler handler;
        bool alive;
    };

    void Compact() {
        if (_depth > 0) {
            return;
        }
        if (_dirty) {
            std::erase_if(_slots, [](const Slot& s) { return !s.alive; });
            std::erase_if(_pending, [](const Slot& s) { return !s.alive; });
            _dirty = false;
        }
        if (!_pending.empty()) {
            for (auto& p : _pending) {
                _slots.push_back(std::move(p));
            }
            _pending.clear();
        }
    }

    std::vector<Slot> _slots;
    std::vector<Slot> _pending;
    uint64_t _nextId = 1;
    int _depth = 0;
    bool _dirty = false;
    bool _closed = false;
};

template <class T>
class ObservableCore {
public:
    ObservableCore() = default;
    ObservableCore(const ObservableCore&) = delete;
    ObservableCore& operator=(const ObservableCore&) = delete;
    ObservableCore(ObservableCore&& other) noexcept : _observers(std::move(other._observers)) {}
    ObservableCore& operator=(ObservableCore&& other) noexcept {
        if (this != &other) {
            DropObservers();
            _observers = std::move(other._observers);
        }
        return *this;
    }
    ~ObservableCore() { DropObservers(); }

    Subscription Attach(std::function<void(const T&)> handler) const {
        if (!_observers) {
            _observers = std::make_shared<ObserverList<T>>();
        }
        const uint64_t id = _observers->Add(std::move(handler));
        std::weak_ptr<ObserverList<T>> weak = _observers;
        return Subscription([weak, id] {
            if (auto list = weak.lock()) {
                list->Remove(id);
            }
        });
    }

    void Notify(const T& value) const {
        if (_observers) {
            // Keep the list alive even if a handler destroys the observable.
            auto keep = _observers;
            keep->Emit(value);
        }
    }

    bool HasObservers() const { return _observers && !_observers->Empty(); }

    // Ending the holder ends its subscriptions.
    void DropObservers() {
        if (_observers) {
            _observers->Close();
            _observers.reset();
        }
    }

private:
    mutable std::shared_ptr<ObserverList<T>> _observers;
};

}  // namespace detail

// A publisher with no current value: subscribers see only later values.
template <class T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    void OnNext(const T& value) { _core.Notify(value); }
    Subscription Subscribe(std::function<void(const T&)> handler) const { return _core.Attach(std::move(handler)); }
    bool HasObservers() const { return _core.HasObservers(); }

private:
    detail::ObservableCore<T> _core;
};

// A value holder. Subscribing delivers the current value at once; a plain
// set of an equal value is neither stored nor announced; a forced set always
// stores and announces. Copying copies the value only, never the observers.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty& other) : _value(other._value) {}
    ReactiveProperty& operator=(const ReactiveProperty& other) {
        _value = other._value;
        return *this;
    }
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

    const T& Value() const { return _value; }

    void SetValue(const T& v) {
        if (!(v == _value)) {
            _value = v;
            _core.Notify(_value);
        }
    }

    void SetValueAndForceNotify(const T& v) {
        _value = v;
        _core.Notify(_value);
    }

    Subscription Subscribe(std::function<void(const T&)> handler) const {
        handler(_value);
        return _core.Attach(std::move(handler));
    }

    // Subscribes without the delivery of the current value.
    Subscription SubscribeChanges(std::function<void(const T&)> handler) const {
        return _core.Attach(std::move(handler));
    }

    bool HasObservers() const { return _core.HasObservers(); }
    void Dispose() { _core.DropObservers(); }

private:
    T _value{};
    detail::ObservableCore<T> _core;
};

// The observable amount: every set value is stored (also one equal under the
// three-decimal equality, so small additions accumulate), but only a value
// that differs from the previous one is announced.
class LNReactiveProperty {
public:
    LNReactiveProperty() = default;
    explicit LNReactiveProperty(LargeNumber initial) : _value(initial) {}
    LNReactiveProperty(const LNReactiveProperty& other) : _value(other._value) {}
    LNReactiveProperty& operator=(const LNReactiveProperty& other) {
        _value = other._value;
        return *this;
    }
    LNReactiveProperty(LNReactiveProperty&&) noexcept = default;
    LNReactiveProperty& operator=(LNReactiveProperty&&) noexcept = default;

    const LargeNumber& Value() const { return _value; }

    void SetValue(const LargeNumber& v) {
        const bool differs = v != _value;
        _value = v;
        if (differs) {
            _core.Notify(_value);
        }
    }

    void SetValueAndForceNotify(const LargeNumber& v) {
        _value = v;
        _core.Notify(_value);
    }

    Subscription Subscribe(std::function<void(const LargeNumber&)> handler) const {
        handler(_value);
        return _core.Attach(std::move(handler));
    }

    Subscription SubscribeChanges(std::function<void(const LargeNumber&)> handler) const {
        return _core.Attach(std::move(handler));
    }

    bool HasObservers() const { return _core.HasObservers(); }
    void Dispose() { _core.DropObservers(); }

private:
    LargeNumber _value{};
    detail::ObservableCore<LargeNumber> _core;
};

}  // namespace rf
