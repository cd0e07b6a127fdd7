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

// The warehouse's upgrade popup: the number of delivery men, their total
// capacity and the warehouse's income per second with their increase at the
// next level, the level, the next boost with its bar, and the buy button
// that raises every delivery man one level through the purchases. From the
// moment the player data is ready it also keeps the warehouse's level-up
// arrow in the world in step with the cash, open or not.
class ShopUpgradePopup {
public:
    // Installs its show callback on the shell and starts listening. Everything
    // must outlive it.
    ShopUpgradePopup(ScenePopupShell& shell, PlayerData& playerData, IDeliverySystem& deliverySystem,
                     Purchases& purchases, IEffectPlayer& effects, Scheduler& scheduler);
    ~ShopUpgradePopup();
    ShopUpgradePopup(const ShopUpgradePopup&) = delete;
    ShopUpgradePopup& operator=(const ShopUpgradePopup&) = delete;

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
    // The first delivery man's level at the last refresh: the warehouse's.
    int currentShopLevel = 0;
    const LargeNumber& NextUpgradeCost() const { return _nextUpgradeCost; }
    UpgradePopupView& View() { return _view; }

private:
    const CashRate* _rate = nullptr;
    int _shownLevels = 1;
    float _sinceTimeUntil = 0.0f;
    Porter* FirstDeliveryMan() const;
    void Refresh();
    // Whether reaching `level` hires one more delivery man.
    bool HiresAt(int level) const;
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
    std::string _amount, _amountDelta, _capacityText, _capacityDelta, _aps, _apsDelta, _level, _cost, _milestone;
};

}  // namespace rf
