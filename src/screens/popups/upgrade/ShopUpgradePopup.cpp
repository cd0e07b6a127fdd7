/*
 * Shows the warehouse's upgrade figures and buys levels shared by its delivery men, with the first
 * man's level standing for all. Capacity changes, the delivery system becoming prepared, a show
 * request and a newly chosen amount all lead to ConfigureViews, which ends in CheckButton. Cash
 * changes reach CheckButton directly, whether or not the popup is open, because it also updates
 * the level-up arrow in the world. TryToBuyUpgrade accepts the price last drawn or redraws, and
 * the level and span stored by the last draw tie these steps together.
 */
#include "screens/popups/upgrade/ShopUpgradePopup.h"

#include <algorithm>
#include <any>

#include "control/Purchases.h"
#include "engine/scene/Button.h"
#include "screens/HoldToRepeat.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ButtonHoldToRepeat.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/CarrierBoost.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

constexpr std::array<UpgradePopupView::RowLook, UpgradePopupView::kRows> kRows{{
    {UpgradePopupArt::kIconCourier, "Delivery men"},
    {UpgradePopupArt::kIconCrate, "Total capacity"},
    {UpgradePopupArt::kIconRate, "Income per sec"},
}};

// The warehouse's rate is this share of the capacity, as a float.
constexpr double kApsShare = static_cast<double>(0.2f);

}  // namespace

ShopUpgradePopup::ShopUpgradePopup(ScenePopupShell& shell, PlayerData& playerData, IDeliverySystem& deliverySystem,
                                   Purchases& purchases, IEffectPlayer& effects, Scheduler& scheduler)
    : _shell(shell),
      _playerData(playerData),
      _deliverySystem(deliverySystem),
      _purchases(purchases),
      _effects(effects),
      _view(shell, UpgradePopupArt::kIconWarehouse, kRows, "Upgrade") {
    _shell.SetTitle("Warehouse upgrade");
    _shell.Screen().OnShowCallback = [this](const std::any&) { Refresh(); };
    _view.UpgradeButton().AddListener([this] { TryToBuyUpgrade(); });
    _view.OnAmountChosen([this](BuyAmount) { Refresh(); });
    if (GlobalConstant::isDebug) {
        _hold = std::make_unique<HoldToRepeat>(
            scheduler, [this] { TryToBuyUpgrade(); }, 0.1f, 1.0f);
        _holdInput = std::make_unique<ButtonHoldToRepeat>(_view.UpgradeButton(), *_hold);
    }
    // Capacity may change while the delivery system is still setting up its men, so such values
    // are ignored; the subscription below draws once it is prepared.
    _capacity = _deliverySystem.TotalDeliveryCapacity().Subscribe([this](const LargeNumber& capacity) {
        if (_deliverySystem.Prepared().Value()) ConfigureViews(capacity);
    });
    _prepared = _deliverySystem.Prepared().Subscribe([this](const bool& prepared) {
        if (prepared) Refresh();
    });
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
}

ShopUpgradePopup::~ShopUpgradePopup() = default;

// Null while there are no delivery men. Callers must handle that, since the popup can be asked to
// draw before any exist.
Porter* ShopUpgradePopup::FirstDeliveryMan() const {
    const auto& men = _deliverySystem.DeliveryManPorters();
    return men.empty() ? nullptr : men.front();
}

void ShopUpgradePopup::Refresh() {
    ConfigureViews(_deliverySystem.TotalDeliveryCapacity().Value());
}

void ShopUpgradePopup::OnDataReady(bool ready) {
    // Disposed before any early return, so a game that is no longer ready leaves no cash
    // subscription behind, and a new one never runs beside the old.
    _money.Dispose();
    GameState* state = _playerData.GetCurrentState();
    if (!ready || state == nullptr) return;
    // The lift's table, whose top equals the delivery men's.
    if (const GameSettings* settings = _playerData.GetCurrentGameSettings();
        settings != nullptr && !settings->porterSettings.porterMilestones.empty())
        maxLevel = settings->porterSettings.porterMilestones.back().levelMax;
    // Set before the cash subscription starts, so IsNextLevelMilestone has the loaded level even
    // if nothing has been drawn yet.
    if (const Porter* man = FirstDeliveryMan()) currentShopLevel = man->State().porterLevel;
    _money = state->playerMoney.Subscribe([this](const LargeNumber& money) { CheckButton(money); });
}

// The capacity comes in as an argument so that the subscription can pass on the value it was just
// given. Without a delivery man or settings, the view stays as it was.
void ShopUpgradePopup::ConfigureViews(const LargeNumber& newCapacity) {
    const Porter* man = FirstDeliveryMan();
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (man == nullptr || settings == nullptr) return;
    const int level = man->State().porterLevel;
    currentShopLevel = level;
    _view.SetDeltasVisible(true);
    // The figures after the span the switch buys: every man at the level
    // reached, and those hired on the way.
    const PurchaseQuote quote = _purchases.QuoteWarehouseLevels(_view.Amount());
    // CheckButton, called at the end, compares this with a new quote and refreshes on a mismatch.
    // It must be current by then, or the two would keep calling each other.
    _shownLevels = quote.levels;
    const int after = level + quote.levels;
    int hires = 0;
    // Counts the hires among the levels gained, leaving out the current one. From level 9 with a
    // span of 3 it tests 10, 11 and 12; if 10 is a hiring level, hires is 1.
    for (int l = level + 1; l <= after; ++l) hires += HiresAt(l) ? 1 : 0;
    const int men = static_cast<int>(_deliverySystem.DeliveryManPorters().size());

    UpgradeTexts::SetNumber(*_view.RowAt(0).value, _amount, "",
                            static_cast<int>(_deliverySystem.DeliveryManPorters().size()));
    UpgradeTexts::SetAmount(*_view.RowAt(1).value, _capacityText, newCapacity, -1);
    UpgradeTexts::SetAmount(*_view.RowAt(2).value, _aps, _deliverySystem.ShopDeliveryAps().Value(), 2);

    // One level uses the delivery system's own forecast. Any other span is worked out here, with
    // the men hired on the way carrying as much as the rest: at 50 per man, 2 men and 1 hire make
    // 150, and from a total of 120 the increase is 30.
    const LargeNumber increase =
        quote.levels == 1 ? _deliverySystem.CalculateNextLevelDeliveryCapacity() - newCapacity
                          : man->CalculateCapacityForLevel(after) * static_cast<double>(men + hires) - newCapacity;
    UpgradeTexts::SetIncrease(*_view.RowAt(1).delta, _capacityDelta, increase, -1);
    // Income grows by a fixed share of the added capacity, so this row is derived from the same
    // increase instead of being forecast separately.
    UpgradeTexts::SetIncrease(*_view.RowAt(2).delta, _apsDelta, increase * kApsShare, 2);
    UpgradeTexts::SetNumber(_view.LevelText(), _level, "Level ", level);

    _nextUpgradeCost = quote.price;
    UpgradeTexts::SetAmount(_view.PriceText(), _cost, _nextUpgradeCost, -1);

    UpgradeTexts::SetNumber(*_view.RowAt(0).delta, _amountDelta, "+", hires);

    // These are the capacity boosts, a separate table from the hiring levels that HiresAt
    // searches.
    const CarrierBoost boost = CarrierBoost::For(settings->deliveryManSettings.capacityMilestones, level);
    _view.ShowBoost(boost.hasNext, boost.nextLevel, boost.progress, _milestone);

    // Runs after the ordinary figures so that the top-level display has the last word.
    if (level >= maxLevel) _view.ShowMaxLevel(level, _level);
    if (const GameState* state = _playerData.GetCurrentState()) CheckButton(state->playerMoney.Value());
}

// The amount passed in is not read; what can be afforded comes from new quotes. The parameter lets
// the cash subscription and the redraw share this method.
void ShopUpgradePopup::CheckButton(const LargeNumber& /*playerMoney*/) {
    const Porter* man = FirstDeliveryMan();
    if (man == nullptr) return;
    if (man->State().porterLevel >= maxLevel) {
        _view.SetActionVisible(false);
        return;
    }
    _view.SetActionVisible(true);
    // The world's arrow stays the single level's.
    _deliverySystem.ShopUpdateEnabled(_purchases.QuoteWarehouseUpgrade().affordable);
    const PurchaseQuote quote = _purchases.QuoteWarehouseLevels(_view.Amount());
    // Max follows the cash: another span changes every figure.
    if (quote.levels != _shownLevels) {
        Refresh();
        return;
    }
    _view.ShowQuote(quote, _rate);
}

// True for exact entries of the hiring table; the levels between them hire nobody, and neither
// does any level while settings are absent.
bool ShopUpgradePopup::HiresAt(int level) const {
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (settings == nullptr) return false;
    const auto& hires = settings->deliveryManSettings.incrementPorterMilestones;
    return std::find(hires.begin(), hires.end(), level) != hires.end();
}

// Judges from the level stored at the last refresh, not from the delivery man himself, so it is as
// current as the last draw.
bool ShopUpgradePopup::IsNextLevelMilestone() const {
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    return settings != nullptr &&
           CarrierBoost::IsNextLevelMilestone(settings->deliveryManSettings.capacityMilestones, currentShopLevel);
}

void ShopUpgradePopup::TryToBuyUpgrade() {
    const BuyAmount amount = _view.Amount();
    // Quoted anew at each press. If the button shows 200 and the quote is now 250, the popup
    // redraws with 250 and the purchase waits for another press.
    const PurchaseQuote quote = _purchases.QuoteWarehouseLevels(amount);
    if (!quote.affordable || quote.price != _nextUpgradeCost) {
        Refresh();
        return;
    }
    // A level that hires a man is sounded by the delivery system itself.
    bool hires = false;
    // Must run before the purchase: buying can change the capacity, whose subscription redraws and
    // moves currentShopLevel on, and the loop would then test the wrong levels.
    for (int l = currentShopLevel + 1; l <= currentShopLevel + quote.levels; ++l) hires = hires || HiresAt(l);
    const Audio sound = quote.reachesMilestone ? Audio::milestone_reached : Audio::upgraded;
    // A refused purchase ends here, with neither sound nor redraw.
    if (_purchases.UpgradeWarehouseLevels(amount) != PurchaseResult::Bought) return;
    if (!hires) _effects.PlaySound(sound);
    // A level that leaves the capacity as it was still changes the rest.
    Refresh();
}

void ShopUpgradePopup::Update(float deltaSeconds) {
    _view.Update();
    // The time until affordable moves with the cash's rate, not only with it.
    _sinceTimeUntil += deltaSeconds;
    // Time spent hidden still counts, so a popup reopened after more than a second is checked on
    // its first Update. The reset drops any excess, which makes the interval at least one second,
    // not exactly one.
    if (_sinceTimeUntil >= 1.0f && _shell.Root().ActiveInHierarchy()) {
        _sinceTimeUntil = 0.0f;
        if (const GameState* state = _playerData.GetCurrentState()) CheckButton(state->playerMoney.Value());
    }
}

}  // namespace rf
