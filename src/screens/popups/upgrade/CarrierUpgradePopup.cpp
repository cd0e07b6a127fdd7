/*
 * Keeps one carrier's upgrade popup current and buys levels through the rows object, which
 * supplies the carrier's quotes, previews and figures. Capacity changes, shows and a new amount on
 * the switch redraw everything through ConfigureViews, while cash changes and a one-second tick go
 * to the lighter CheckButton. The two call each other: a redraw ends by checking the button, and
 * the check asks for a redraw when the quoted span differs from the one on display. The price
 * drawn last is remembered, and a purchase goes through only at that price.
 */
#include "screens/popups/upgrade/CarrierUpgradePopup.h"

#include <any>

#include "control/CarrierLimits.h"
#include "engine/scene/Button.h"
#include "screens/HoldToRepeat.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ButtonHoldToRepeat.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

// The view is built from _rows, not from the parameter, which has been moved from by then. This
// relies on _rows being declared before _view.
CarrierUpgradePopup::CarrierUpgradePopup(ScenePopupShell& shell, PlayerData& playerData,
                                         IDeliverySystem& deliverySystem, std::unique_ptr<CarrierUpgradeRows> rows,
                                         IEffectPlayer& effects, Scheduler& scheduler)
    : _shell(shell),
      _playerData(playerData),
      _deliverySystem(deliverySystem),
      _rows(std::move(rows)),
      _effects(effects),
      _view(shell, _rows->Icon(), _rows->RowLooks(), MsgC("action", "Upgrade")) {
    _shell.SetTitle(_rows->Title());
    _shell.Screen().OnShowCallback = [this](const std::any&) { Refresh(); };
    _view.UpgradeButton().AddListener([this] { TryToBuyUpgrade(); });
    _view.OnAmountChosen([this](BuyAmount) { Refresh(); });
    // In debug mode holding the button repeats the purchase; each repeat passes the same price
    // check as a tap.
    if (GlobalConstant::isDebug) {
        _hold = std::make_unique<HoldToRepeat>(
            scheduler, [this] { TryToBuyUpgrade(); }, 0.1f, 1.0f);
        _holdInput = std::make_unique<ButtonHoldToRepeat>(_view.UpgradeButton(), *_hold);
    }
    // Capacity can be followed only once the carrier exists, so this waits for the delivery system
    // and lets go again when it is no longer prepared.
    _prepared = _deliverySystem.Prepared().Subscribe([this](const bool& prepared) {
        if (!prepared || _rows->Carrier() == nullptr) {
            _capacity.Dispose();
            return;
        }
        _capacity = _rows->Capacity().Subscribe([this](const LargeNumber& capacity) { ConfigureViews(capacity); });
    });
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
}

// Defined here because the unique_ptr members need the complete hold types, which the header only
// forward declares.
CarrierUpgradePopup::~CarrierUpgradePopup() = default;

void CarrierUpgradePopup::Refresh() {
    if (_rows->Carrier() != nullptr) ConfigureViews(_rows->Capacity().Value());
    if (_limit != nullptr) _view.ShowHeldBack(_limit->heldBackPerSecond);
}

// The old cash subscription goes first, since it belongs to a state that may have been replaced or
// cleared.
void CarrierUpgradePopup::OnDataReady(bool ready) {
    _money.Dispose();
    GameState* state = _playerData.GetCurrentState();
    if (!ready || state == nullptr) return;
    if (const Porter* carrier = _rows->Carrier()) currentLevel = carrier->State().porterLevel;
    _money = state->playerMoney.Subscribe([this](const LargeNumber& money) { CheckButton(money); });
}

void CarrierUpgradePopup::ConfigureViews(const LargeNumber& /*newCapacity*/) {
    // The figures after the span the switch buys.
    const PurchaseQuote quote = _rows->Quote(_view.Amount());
    const CarrierLevelPreview preview = _rows->Preview(quote.levels);
    // Without a preview the popup keeps its previous figures, including the remembered span and
    // price.
    if (!preview.exists) return;
    const int level = preview.level;
    currentLevel = level;
    _view.SetDeltasVisible(true);
    _shownLevels = quote.levels;
    _rows->Fill(_view, preview);
    UpgradeTexts::SetFormatted(_view.LevelText(), _level, TrC("popup", "Level %d"), level);

    // TryToBuyUpgrade compares against this, so it has to change together with the price text.
    _nextUpgradeCost = quote.price;
    UpgradeTexts::SetAmount(_view.PriceText(), _cost, _nextUpgradeCost, -1);

    _view.ShowBoost(preview.boost.hasNext, preview.boost.nextLevel, preview.boost.progress, _milestone);

    if (level >= preview.topLevel) _view.ShowMaxLevel(level, _level);
    if (const GameState* state = _playerData.GetCurrentState()) CheckButton(state->playerMoney.Value());
}

void CarrierUpgradePopup::CheckButton(const LargeNumber& /*playerMoney*/) {
    const Porter* carrier = _rows->Carrier();
    if (carrier == nullptr) return;
    const PurchaseQuote quote = _rows->Quote(_view.Amount());
    // At the top nothing is for sale; the arrow is the warehouse view's to
    // keep hidden.
    if (!quote.available) {
        _view.SetActionVisible(false);
        return;
    }
    _view.SetActionVisible(true);
    // The quotes read the same cash the notification carries.
    _rows->UpdateArrow();
    // Max follows the cash: another span changes every figure.
    if (quote.levels != _shownLevels) {
        // Refresh stores the new span before it checks the button again, so the nested call gets
        // past this test. If 3 levels are shown and the cash now covers 5, the redraw sets 5 and
        // the second check goes on to ShowQuote.
        Refresh();
        return;
    }
    _view.ShowQuote(quote, _rate);
}

bool CarrierUpgradePopup::IsNextLevelMilestone() const {
    return _rows->Preview(1).nextLevelIsBoost;
}

void CarrierUpgradePopup::TryToBuyUpgrade() {
    const BuyAmount amount = _view.Amount();
    const PurchaseQuote quote = _rows->Quote(amount);
    // If 500 is shown but the quote now says 650, nothing is bought; the popup redraws at 650 and
    // the next tap can accept it.
    if (!quote.affordable || quote.price != _nextUpgradeCost) {
        Refresh();
        return;
    }
    // Asked before buying, because afterwards the same span would be previewed from the new level.
    const bool soundsItself = _rows->SoundsItself(_rows->Preview(quote.levels));
    const Audio sound = quote.reachesMilestone ? Audio::milestone_reached : Audio::upgraded;
    if (_rows->Buy(amount) != PurchaseResult::Bought) return;
    if (!soundsItself) _effects.PlaySound(sound);
    // A level that leaves the capacity as it was still changes the rest.
    Refresh();
}

void CarrierUpgradePopup::Update(float deltaSeconds) {
    _view.Update();
    if (_limit != nullptr) _view.ShowHeldBack(_limit->heldBackPerSecond);
    // The time until affordable moves with the cash's rate, not only with it.
    _sinceTimeUntil += deltaSeconds;
    // The time keeps adding up while the popup is hidden, so the first update after a longer pause
    // checks the button at once.
    if (_sinceTimeUntil >= 1.0f && _shell.Root().ActiveInHierarchy()) {
        _sinceTimeUntil = 0.0f;
        if (const GameState* state = _playerData.GetCurrentState()) CheckButton(state->playerMoney.Value());
    }
}

}  // namespace rf
