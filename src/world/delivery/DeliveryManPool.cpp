/*
 * Pairs views with the delivery system's headless presenters by position, so view i shows the i-th
 * of them. Each Update rebinds or spawns views in that order, hands the surplus back to the pool
 * and lets the others follow their carriers. The load plates are spaced after that, because the
 * test reads the positions just set.
 */
#include "world/delivery/DeliveryManPool.h"

#include <cmath>

#include "control/headless/HeadlessDeliveryViews.h"
#include "engine/scene/Node.h"
#include "engine/scene/ViewLink.h"
#include "screens/ProgressBarHelper.h"
#include "screens/adapters/NodeRectTarget.h"
#include "transport/DeliverySystem.h"
#include "world/WorldLayout.h"
#include "world/art/TransportArt.h"

namespace rf {

DeliveryManPool::DeliveryManPool(Node& world, DeliverySystem& delivery, IEffectPlayer& effects)
    : _delivery(delivery),
      _parent(world.CreateChild("DeliveryMen")),
      _pool(_parent, kInitialSize, [&delivery, &effects](Node& parent) -> DeliveryManPresenter& {
          return DeliveryManPresenter::Build(parent, delivery, effects);
      }) {
    _views.reserve(8);
    _parent.AddComponent<ViewLink<DeliveryManPool>>(*this);
}

// The views stay in the scene until it goes: unbound and switched off, no
// carrier event or tap reaches this pool any more.
DeliveryManPool::~DeliveryManPool() {
    for (DeliveryManPresenter* view : _views) {
        view->onUnload = nullptr;
        view->OnDespawned();
    }
    if (auto* link = _parent.GetComponent<ViewLink<DeliveryManPool>>()) link->Forget();
    _parent.SetActive(false);
}

void DeliveryManPool::Update(float deltaSeconds, const OrthographicCamera& camera) {
    std::size_t bound = 0;
    for (IDeliveryManPresenter* presenter : _delivery.DeliveryManPresenters()) {
        auto* headless = dynamic_cast<HeadlessDeliveryManPresenter*>(presenter);
        if (headless == nullptr) continue;
        if (bound < _views.size()) {
            // Binding only when the headless view differs leaves the subscriptions of an unchanged
            // man alone.
            if (_views[bound]->Headless() != headless) _views[bound]->OnSpawned(*headless, _pool);
        } else {
            DeliveryManPresenter& view = _pool.Spawn(*headless);
            // The wrapper looks up the pool's onUnload at the moment of the call, so a handler set
            // or replaced after the spawn still runs.
            view.onUnload = [this] {
                if (onUnload) onUnload();
            };
            _views.push_back(&view);
        }
        ++bound;
    }
    // Taking views off the back leaves the indices below bound matched to their presenters.
    while (_views.size() > bound) {
        _pool.Despawn(*_views.back());
        _views.pop_back();
    }
    for (DeliveryManPresenter* view : _views) view->Follow(deltaSeconds);
    SpaceLoads();
    _parent.SetActive(TransportArt::InView(camera, WorldLayout::kYardGround, WorldLayout::kYardGround + 2.5f));
}

void DeliveryManPool::SpaceLoads() {
    constexpr float kGap = 0.08f;
    const Vec2 size = DeliveryManPresenter::kAmountPanelSize;
    for (std::size_t i = 0; i < _views.size(); ++i) {
        const Vec3 a = _views[i]->GetNode().LocalPosition();
        bool clear = true;
        for (std::size_t j = 0; j < i && clear; ++j) {
            // A hidden plate covers nothing and blocks nobody. The first man has no one before
            // him, so his plate is shown.
            if (!_views[j]->GetNode().ActiveSelf() || !_views[j]->AmountPanel().ActiveSelf()) continue;
            const Vec3 b = _views[j]->GetNode().LocalPosition();
            // Clear on one axis is enough: plates of 1.3 by 0.42 need their men about 1.38 apart
            // in x or 0.5 in y.
            clear = std::abs(a.x - b.x) >= size.x + kGap || std::abs(a.y - b.y) >= size.y + kGap;
        }
        Node& panel = _views[i]->AmountPanel();
        if (panel.ActiveSelf() != clear) panel.SetActive(clear);
    }
}

}  // namespace rf
