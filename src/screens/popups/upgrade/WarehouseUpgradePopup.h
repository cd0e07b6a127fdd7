#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "screens/popups/upgrade/UpgradePopupView.h"

namespace rf {

class CashRate;

class ButtonHoldToRepeat;
class HoldToRepeat;
class IDeliverySystem;
class IEffectPlayer;
class PlayerData;
class Porter;
class Purchases;
class ScenePopupShell;

// The lift's ("Elevator") upgrade popup: capacity, movement speed and
// loading speed with their increase at the next level, the level, the next
// boost with its bar, and the buy button that raises the lift one level
// through the purchases. From the moment the player data is ready it also
// keeps the lift's level-up arrow in the world in step with the cash, open
// or not.
class WarehouseUpgradePopup {
public:
    // Installs its show callback on the shell and starts listening. Everything
    // must outlive it.
    WarehouseUpgradePopup(ScenePopupShell& shell, PlayerData& playerData, IDeliverySystem& deliverySystem,
                          Purchases& purchases, IEffectPlayer& effects, Scheduler& scheduler);
    ~WarehouseUpgradePopup();
    WarehouseUpgradePopup(const WarehouseUpgradePopup&) = delete;
    WarehouseUpgradePopup& operator=(const WarehouseUpgradePopup&) = delete;

    void ConfigureViews(const LargeNumber& newCapacity);
    void CheckButton(const LargeNumber& playerMoney);
    bool IsNextLevelMilestone() const;
    // One level, at the price shown; refused when that price is no longer
    // the one to pay or cannot be paid.
    void TryToBuyUpgrade();
    void Update(float deltaSeconds);
    // The cash's measured growth, for the time until a price is covered.
    void SetCashRate(const CashRate* rate) { _rate = rate; }

    int maxLevel = 1500;
    int currentPorterLevel = 0;
    const LargeNumber& NextUpgradeCost() const { return _nextUpgradeCost; }
    UpgradePopupView& View() { return _view; }

private:
    void Refresh();
    const CashRate* _rate = nullptr;
    int _shownLevels = 1;
    float _sinceTimeUntil = 0.0f;
    Porter* Lift() const;
    void OnDataReady(bool ready);

    ScenePopupShell& _shell;
    PlayerData& _playerData;
    IDeliverySystem& _deliverySystem;
    Purchases& _purchases;
    IEffectPlayer& _effects;
    UpgradePopupView _view;
    LargeNumber _nextUpgradeCost;
    Subscription _prepared;
    Subscription _capacity;
    Subscription _dataReady;
    Subscription _money;
    std::unique_ptr<HoldToRepeat> _hold;
    std::unique_ptr<ButtonHoldToRepeat> _holdInput;
    std::string _capacityText, _capacityDelta, _speed, _speedDelta, _loading, _loadingDelta, _level, _cost, _milestone;
};

}  // namespace rf
