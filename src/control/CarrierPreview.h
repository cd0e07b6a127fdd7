#pragma once

#include "control/CarrierBoost.h"
#include "numbers/LargeNumber.h"

namespace rf {

class IDeliverySystem;
class PlayerData;

// What `levels` more levels of a carrier would give, as its upgrade popup
// shows it: the figures now, what the span adds, the delivery men it hires,
// the top level and the next capacity boost. The buy is the purchases'
// (UpgradeLiftLevels, UpgradeWarehouseLevels); the numbers are the ones the
// carriers themselves reach.
struct CarrierLevelPreview {
    // The carrier is built (the delivery system is prepared).
    bool exists = false;
    int level = 0;
    // The level purchases stop at (the capacity table's last row).
    int topLevel = 0;
    // Delivery men now (the warehouse); 1 for the lift.
    int carriers = 0;
    // Delivery men the span hires (the warehouse only).
    int hires = 0;
    LargeNumber capacity;
    LargeNumber capacityGain;
    // Per second: the warehouse's delivery income, the lift's loading.
    LargeNumber income;
    LargeNumber incomeGain;
    // The lift's movement speed now and after the span (0 for the warehouse).
    float speed = 0.0f;
    float speedAfter = 0.0f;
    CarrierBoost boost;
    // Buying the next single level reaches a boost.
    bool nextLevelIsBoost = false;
};

class CarrierPreview {
public:
    // Both must outlive the preview.
    CarrierPreview(PlayerData& playerData, IDeliverySystem& deliverySystem);

    // The level purchases stop at (0 until the settings are loaded).
    int TopLevel() const;
    CarrierLevelPreview Lift(int levels) const;
    // The delivery men, whose first one's level is the warehouse's.
    CarrierLevelPreview Warehouse(int levels) const;

private:
    PlayerData& _playerData;
    IDeliverySystem& _deliverySystem;
};

}  // namespace rf
