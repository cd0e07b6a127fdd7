#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/Pool.h"
#include "world/delivery/DeliveryManPresenter.h"

namespace rf {

class DeliverySystem;
class IEffectPlayer;
class Node;
class OrthographicCamera;

// The delivery men on screen: one pooled view for each delivery man the
// delivery system has spawned, in spawn order, rebound when the game is
// reloaded. Views beyond the pool's size are built when a man is added.
// The delivery system outlives the pool.
class DeliveryManPool {
public:
    static constexpr std::size_t kInitialSize = 2;

    DeliveryManPool(Node& world, DeliverySystem& delivery, IEffectPlayer& effects);
    ~DeliveryManPool();
    DeliveryManPool(const DeliveryManPool&) = delete;
    DeliveryManPool& operator=(const DeliveryManPool&) = delete;

    void Update(float deltaSeconds, const OrthographicCamera& camera);
    // Men walking together would stack their loads into one blur: a load
    // that would cover one already shown waits until its man walks clear.
    void SpaceLoads();

    // Runs at the start of every unloading at the rocket.
    std::function<void()> onUnload;

    // The views in spawn order.
    const std::vector<DeliveryManPresenter*>& Views() const { return _views; }
    std::size_t PoolSize() const { return _pool.CountAll(); }

private:
    DeliverySystem& _delivery;
    Node& _parent;
    Pool<DeliveryManPresenter> _pool;
    std::vector<DeliveryManPresenter*> _views;
};

}  // namespace rf
