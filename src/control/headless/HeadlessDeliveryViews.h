#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "transport/IDeliveryViews.h"

namespace rf {

class DeliveryState;
class Porter;

// The lift view without pictures: keeps its carrier (taps are the delivery
// system's).
class HeadlessPorterPresenter final : public IPorterPresenter {
public:
    void SetPorter(Porter& porter) override { _porter = &porter; }
    Porter* GetPorter() const { return _porter; }

private:
    Porter* _porter = nullptr;
};

// One delivery man's view. Spawning puts its carrier at rest on the
// warehouse, as the drawn view does; the economy depends on it.
class HeadlessDeliveryManPresenter final : public IDeliveryManPresenter {
public:
    void OnSpawned(Porter& porter);
    void SetShift(float x, float y, float z) override;
    void SetLayer(int layer) override { _layer += layer; }
    // Delivery man views never go back to their pool.
    void Dispose() override {}

    Porter* GetPorter() const { return _porter; }
    bool IsSpawned() const { return _porter != nullptr; }
    float ShiftX() const { return _shift[0]; }
    float ShiftY() const { return _shift[1]; }
    float ShiftZ() const { return _shift[2]; }
    int Layer() const { return _layer; }

private:
    Porter* _porter = nullptr;
    float _shift[3] = {0.0f, 0.0f, 0.0f};
    int _layer = 0;
};

class HeadlessDeliveryManPool final : public IDeliveryManPresenterFactory {
public:
    static constexpr std::size_t kInitialSize = 2;

    explicit HeadlessDeliveryManPool(std::size_t initialSize = kInitialSize);
    HeadlessDeliveryManPool(const HeadlessDeliveryManPool&) = delete;
    HeadlessDeliveryManPool& operator=(const HeadlessDeliveryManPool&) = delete;

    IDeliveryManPresenter* Create(Porter& porter) override;

    // Spawned views in spawn order.
    const std::vector<HeadlessDeliveryManPresenter*>& Spawned() const { return _spawned; }
    std::size_t Size() const { return _views.size(); }

private:
    std::vector<std::unique_ptr<HeadlessDeliveryManPresenter>> _views;
    std::vector<HeadlessDeliveryManPresenter*> _spawned;
};

// The warehouse view: keeps the stock it was handed and the two level-up
// arrows the delivery system switches.
class HeadlessDeliveryPresenter final : public IDeliveryPresenter {
public:
    void SetState(DeliveryState& state) override {
        _state = &state;
        ++_refreshCount;
    }
    void SetLiftUpdateEnabled(bool enabled) override { _liftArrow = enabled; }
    void SetWarehouseUpdateEnabled(bool enabled) override { _shopArrow = enabled; }

    DeliveryState* State() const { return _state; }
    int RefreshCount() const { return _refreshCount; }
    bool LiftArrowShown() const { return _liftArrow; }
    bool ShopArrowShown() const { return _shopArrow; }

private:
    DeliveryState* _state = nullptr;
    int _refreshCount = 0;
    bool _liftArrow = false;
    bool _shopArrow = false;
};

}  // namespace rf
