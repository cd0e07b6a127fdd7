/*
 * Gives each carrier a delivery man view and resets that carrier as part of the spawn. Create
 * takes the first view without a porter or adds one, then appends it to the spawn-order list,
 * whose front TutorialPlayer taps.
 */
#include "control/headless/HeadlessDeliveryViews.h"

#include "state/PorterState.h"
#include "transport/Porter.h"

namespace rf {

void HeadlessDeliveryManPresenter::OnSpawned(Porter& porter) {
    porter.isIdleOnWarehouse = true;
    porter.State().progressDistance.SetValue(1.0f);
    _porter = &porter;
}

void HeadlessDeliveryManPresenter::SetShift(float x, float y, float z) {
    _shift[0] = x;
    _shift[1] = y;
    _shift[2] = z;
}

HeadlessDeliveryManPool::HeadlessDeliveryManPool(std::size_t initialSize) {
    for (std::size_t i = 0; i < initialSize; ++i) _views.push_back(std::make_unique<HeadlessDeliveryManPresenter>());
}

IDeliveryManPresenter* HeadlessDeliveryManPool::Create(Porter& porter) {
    HeadlessDeliveryManPresenter* view = nullptr;
    for (auto& v : _views) {
        if (!v->IsSpawned()) {
            view = v.get();
            break;
        }
    }
    if (view == nullptr) {
        _views.push_back(std::make_unique<HeadlessDeliveryManPresenter>());
        view = _views.back().get();
    }
    view->OnSpawned(porter);
    // The raw pointer stays valid when _views grows, since only the owning pointers move.
    _spawned.push_back(view);
    return view;
}

}  // namespace rf
