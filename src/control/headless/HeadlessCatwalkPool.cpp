/*
 * Hands out line views, reusing the first one not spawned and growing by one when all are in use.
 * A view counts as free once it holds no state, so no separate free list is kept.
 */
#include "control/headless/HeadlessCatwalkPool.h"

namespace rf {

HeadlessCatwalkPool::HeadlessCatwalkPool(std::size_t initialSize) {
    _views.reserve(initialSize);
    for (std::size_t i = 0; i < initialSize; ++i) _views.push_back(std::make_unique<HeadlessCatwalkPresenter>());
}

ICatwalkPresenter* HeadlessCatwalkPool::Create(CatwalkState& state) {
    HeadlessCatwalkPresenter* view = nullptr;
    for (auto& v : _views) {
        if (!v->IsSpawned()) {
            view = v.get();
            break;
        }
    }
    if (view == nullptr) {
        // Growth moves the owning pointers, not the views, so views already handed out stay valid.
        _views.push_back(std::make_unique<HeadlessCatwalkPresenter>());
        view = _views.back().get();
    }
    view->OnSpawned(state, *this);
    return view;
}

void HeadlessCatwalkPool::Despawn(HeadlessCatwalkPresenter& view) {
    view.OnDespawned();
}

HeadlessCatwalkPresenter* HeadlessCatwalkPool::Find(int id) const {
    // An unspawned view reports id -1, so the spawn test keeps Find(-1) from returning an idle
    // one.
    for (const auto& v : _views)
        if (v->IsSpawned() && v->GetCatwalkId() == id) return v.get();
    return nullptr;
}

std::size_t HeadlessCatwalkPool::SpawnedCount() const {
    std::size_t n = 0;
    for (const auto& v : _views) n += v->IsSpawned() ? 1 : 0;
    return n;
}

}  // namespace rf
