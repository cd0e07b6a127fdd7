#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

namespace rf {

// A pool of views: components of type T, each on a node of its own that the
// factory builds below the pool's parent. Spawn takes an idle one (or builds
// one more), switches its node on and calls T::OnSpawned(args..., pool) or
// T::OnSpawned(args...) when T has one; Despawn calls T::OnDespawned(),
// switches the node off and puts it back below the parent. Once the pool
// has as many items as are ever out at once, neither allocates.
//
// The nodes belong to the tree; the pool must not outlive its parent.
template <class T>
class Pool {
public:
    using Factory = std::function<T&(Node& parent)>;

    Pool(Node& parent, std::size_t initialSize, Factory factory) : _parent(parent), _factory(std::move(factory)) {
        _all.reserve(initialSize);
        _idle.reserve(initialSize);
        for (std::size_t i = 0; i < initialSize; ++i) {
            _idle.push_back(&Build());
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    template <class... Args>
    T& Spawn(Args&&... args) {
        T* item = nullptr;
        if (_idle.empty()) {
            item = &Build();
        } else {
            item = _idle.back();
            _idle.pop_back();
        }
        item->GetNode().SetActive(true);
        if constexpr (requires { item->OnSpawned(std::forward<Args>(args)..., *this); }) {
            item->OnSpawned(std::forward<Args>(args)..., *this);
        } else if constexpr (requires { item->OnSpawned(std::forward<Args>(args)...); }) {
            item->OnSpawned(std::forward<Args>(args)...);
        }
        return *item;
    }

    // Throws std::logic_error for an item that is idle already or comes from
    // another pool: returning a view twice is a bug that would hand it out
    // twice later.
    void Despawn(T& item) {
        if (std::find(_all.begin(), _all.end(), &item) == _all.end()) {
            throw std::logic_error("Pool::Despawn: the item does not belong to this pool");
        }
        if (std::find(_idle.begin(), _idle.end(), &item) != _idle.end()) {
            throw std::logic_error("Pool::Despawn: the item was despawned already");
        }
        if constexpr (requires { item.OnDespawned(); }) {
            item.OnDespawned();
        }
        Node& node = item.GetNode();
        node.SetActive(false);
        if (node.Parent() != &_parent) {
            node.SetParent(_parent);
        }
        _idle.push_back(&item);
    }

    bool Contains(const T& item) const { return std::find(_all.begin(), _all.end(), &item) != _all.end(); }
    std::size_t CountAll() const { return _all.size(); }
    std::size_t CountIdle() const { return _idle.size(); }
    std::size_t CountActive() const { return _all.size() - _idle.size(); }
    Node& Parent() const { return _parent; }

private:
    T& Build() {
        T& item = _factory(_parent);
        item.GetNode().SetActive(false);
        _all.push_back(&item);
        return item;
    }

    Node& _parent;
    Factory _factory;
    std::vector<T*> _all;
    std::vector<T*> _idle;
};

}  // namespace rf
