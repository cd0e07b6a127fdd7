#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/CarrierPreview.h"
#include "control/Purchases.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "screens/popups/upgrade/UpgradePopupView.h"

namespace rf {

class ButtonHoldToRepeat;
class CashRate;
struct CarrierLimit;
class HoldToRepeat;
class IDeliverySystem;
class IEffectPlayer;
class PlayerData;
class Porter;
class ScenePopupShell;

// One carrier's part of its upgrade popup: the carrier whose level it shows,
// the capacity it follows, the quote and preview of a span of levels, the
// three rows and the world's level-up arrow.
class CarrierUpgradeRows {
public:
    using Looks = std::array<UpgradePopupView::RowLook, UpgradePopupView::kRows>;

    virtual ~CarrierUpgradeRows() = default;
    virtual Msg Title() const = 0;
    virtual std::string_view Icon() const = 0;
    virtual const Looks& RowLooks() const = 0;
    // Null until the delivery system has built its carriers.
    virtual Porter* Carrier() const = 0;
    virtual const LNReactiveProperty& Capacity() const = 0;
    // The span the switch asks for, as far as it can be bought.
    virtual PurchaseQuote Quote(BuyAmount amount) const = 0;
    virtual PurchaseResult Buy(BuyAmount amount) = 0;
    // What `levels` more would give, and the level purchases stop at.
    virtual CarrierLevelPreview Preview(int levels) const = 0;
    virtual int TopLevel() const = 0;
    // The rows' values and their increase once the previewed span is bought.
    virtual void Fill(UpgradePopupView& view, const CarrierLevelPreview& preview) = 0;
    // The world's level-up arrow, which always offers the single level.
    virtual void UpdateArrow() = 0;
    // Buying the previewed span sounds by itself (a delivery man hired).
    virtual bool SoundsItself(const CarrierLevelPreview& /*preview*/) const { return false; }
};

// A carrier's upgrade popup: its rows, the level, the next boost with its
// bar, and the buy button that raises the carrier one level through the
// purchases. From the moment the player data is ready it also keeps the
// carrier's level-up arrow in the world in step with the cash, open or not.
class CarrierUpgradePopup {
public:
    // Installs its show callback on the shell and starts listening. Everything
    // must outlive it.
    CarrierUpgradePopup(ScenePopupShell& shell, PlayerData& playerData, IDeliverySystem& deliverySystem,
                        std::unique_ptr<CarrierUpgradeRows> rows, IEffectPlayer& effects, Scheduler& scheduler);
    ~CarrierUpgradePopup();
    CarrierUpgradePopup(const CarrierUpgradePopup&) = delete;
    CarrierUpgradePopup& operator=(const CarrierUpgradePopup&) = delete;

    void ConfigureViews(const LargeNumber& newCapacity);
    void CheckButton(const LargeNumber& playerMoney);
    bool IsNextLevelMilestone() const;
    // One level, at the price shown; refused when that price is no longer
    // the one to pay or cannot be paid.
    void TryToBuyUpgrade();
    void Update(float deltaSeconds);
    // The cash's measured growth, for the time until a price is covered.
    void SetCashRate(const CashRate* rate) { _rate = rate; }
    // How much the carrier holds income back, kept current by the
    // simulation; null shows nothing.
    void SetLimit(const CarrierLimit* limit) { _limit = limit; }

    // The level purchases stop at (the preview's; 0 until the settings load).
    int MaxLevel() const { return _rows->TopLevel(); }
    // The carrier's level at the last refresh.
    int currentLevel = 0;
    const LargeNumber& NextUpgradeCost() const { return _nextUpgradeCost; }
    UpgradePopupView& View() { return _view; }
    CarrierUpgradeRows& Rows() { return *_rows; }

private:
    void Refresh();
    void OnDataReady(bool ready);

    ScenePopupShell& _shell;
    PlayerData& _playerData;
    IDeliverySystem& _deliverySystem;
    std::unique_ptr<CarrierUpgradeRows> _rows;
    IEffectPlayer& _effects;
    UpgradePopupView _view;
    LargeNumber _nextUpgradeCost;
    const CashRate* _rate = nullptr;
    const CarrierLimit* _limit = nullptr;
    int _shownLevels = 1;
    float _sinceTimeUntil = 0.0f;
    Subscription _prepared;
    Subscription _capacity;
    Subscription _dataReady;
    Subscription _money;
    std::unique_ptr<HoldToRepeat> _hold;
    std::unique_ptr<ButtonHoldToRepeat> _holdInput;
    std::string _level, _cost, _milestone;
};

}  // namespace rf
