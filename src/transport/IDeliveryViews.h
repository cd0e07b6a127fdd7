#pragma once

namespace rf {

class Porter;
class DeliveryState;

// The lift view.
class IPorterPresenter {
public:
    virtual ~IPorterPresenter() = default;
    virtual void SetPorter(Porter& porter) = 0;
};

// A delivery man view. On spawn it puts its carrier at rest on the warehouse
// (isIdleOnWarehouse true, progressDistance 1); the headless game does the
// same so that both give the same economy.
class IDeliveryManPresenter {
public:
    virtual ~IDeliveryManPresenter() = default;
    virtual void SetShift(float x, float y, float z) = 0;
    virtual void SetLayer(int layer) = 0;
    virtual void Dispose() = 0;
};

class IDeliveryManPresenterFactory {
public:
    virtual ~IDeliveryManPresenterFactory() = default;
    // Spawns a view for the carrier; the factory (a pool) owns it.
    virtual IDeliveryManPresenter* Create(Porter& porter) = 0;
};

// The warehouse view.
class IDeliveryPresenter {
public:
    virtual ~IDeliveryPresenter() = default;
    virtual void SetState(DeliveryState& state) = 0;
    virtual void SetLiftUpdateEnabled(bool enabled) = 0;
    virtual void SetWarehouseUpdateEnabled(bool enabled) = 0;
};

}  // namespace rf
