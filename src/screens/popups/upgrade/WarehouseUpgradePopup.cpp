/*
 * Drives the elevator's upgrade popup: it turns the main porter's state and the purchase quotes
 * into the figures of an UpgradePopupView. Changes of capacity, showing the popup and choosing a
 * bulk amount rebuild all figures through ConfigureViews, while changes of money go to the lighter
 * CheckButton. The two share the span and price last shown, which tell CheckButton when the
 * figures are out of date and stop TryToBuyUpgrade from buying at a price not on display. The
 * subscriptions follow the delivery system and the player data as these become ready.
 */
#include "screens/popups/upgrade/WarehouseUpgradePopup.h"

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
    {UpgradePopupArt::kIconCrate, "Capacity"},
    {UpgradePopupArt::kIconSpeed, "Speed"},
    {UpgradePopupArt::kIconLoading, "Loading per sec"},
}};

// The share of its capacity the lift loads per second.
constexpr double kLoadingShare = 0.25;

// Null without current settings, which callers treat as having no boosts.
const std::vector<PorterMilestone>* LiftMilestones(PlayerData& data) {
    const GameSettings* settings = data.GetCurrentGameSettings();
    return settings != nullptr ? &settings->porterSettings.porterMilestones : nullptr;
}

}  // namespace

WarehouseUpgradePopup::WarehouseUpgradePopup(ScenePopupShell& shell, PlayerData& playerData,
                                             IDeliverySystem& deliverySystem, Purchases& purchases,
                                             IEffectPlayer& effects, Scheduler& scheduler)
    : _shell(shell),
      _playerData(playerData),
      _deliverySystem(deliverySystem),
      _purchases(purchases),
      _effects(effects),
      _view(shell, UpgradePopupArt::kIconElevator, kRows, "Upgrade") {
    _shell.SetTitle("Elevator upgrade");
    _shell.Screen().OnShowCallback = [this](const std::any&) {
        if (const Porter* lift = Lift()) ConfigureViews(lift->Capacity().Value());
    };
    _view.UpgradeButton().AddListener([this] { TryToBuyUpgrade(); });
    _view.OnAmountChosen([this](BuyAmount) { Refresh(); });
    // In debug builds the button also gets a hold helper that runs the same purchase path.
    // `_holdInput` refers to `*_hold`, so `_hold` must be created first.
    if (GlobalConstant::isDebug) {
        _hold = std::make_unique<HoldToRepeat>(
            scheduler, [this] { TryToBuyUpgrade(); }, 0.1f, 1.0f);
        _holdInput = std::make_unique<ButtonHoldToRepeat>(_view.UpgradeButton(), *_hold);
    }
    // The lift is looked up again at each change of readiness, and the capacity subscription moves
    // to the one found. Without a lift it is dropped, so no updates arrive from a former one.
    _prepared = _deliverySystem.Prepared().Subscribe([this](const bool& prepared) {
        Porter* lift = prepared ? Lift() : nullptr;
        if (lift == nullptr) {
            _capacity.Dispose();
            return;
        }
        _capacity = lift->Capacity().Subscribe([this](const LargeNumber& capacity) { ConfigureViews(capacity); });
    });
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
}

// Defaulted here, where HoldToRepeat and ButtonHoldToRepeat are complete types, as destroying
// their owning pointers requires.
WarehouseUpgradePopup::~WarehouseUpgradePopup() = default;

Porter* WarehouseUpgradePopup::Lift() const {
    return _deliverySystem.GetMainPorter();
}

// The old money subscription goes first, because the current state may be another object by now.
// The top level is read before subscribing again, since CheckButton compares against it. It comes
// from the last milestone, so the list must be in ascending order.
void WarehouseUpgradePopup::OnDataReady(bool ready) {
    _money.Dispose();
    GameState* state = _playerData.GetCurrentState();
    if (!ready || state == nullptr) return;
    if (const auto* milestones = LiftMilestones(_playerData); milestones != nullptr && !milestones->empty())
        maxLevel = milestones->back().levelMax;
    if (const Porter* lift = Lift()) currentPorterLevel = lift->State().porterLevel;
    _money = state->playerMoney.Subscribe([this](const LargeNumber& money) { CheckButton(money); });
}

// Rewrites every figure for the current level and the chosen span. It takes the capacity as an
// argument so that a notification can pass on the value it carries.
void WarehouseUpgradePopup::ConfigureViews(const LargeNumber& newCapacity) {
    const Porter* lift = Lift();
    if (lift == nullptr) return;
    const int level = lift->State().porterLevel;
    currentPorterLevel = level;
    // Undoes what ShowMaxLevel may have hidden earlier. At the top level the call further down
    // hides the increases again.
    _view.SetDeltasVisible(true);
    // The figures after the span the switch buys.
    const PurchaseQuote quote = _purchases.QuoteLiftLevels(_view.Amount());
    // Must be set before CheckButton runs at the end. CheckButton refreshes when its quote's span
    // differs from this, and a stale value would make the two call each other again.
    _shownLevels = quote.levels;
    const int after = level + quote.levels;

    UpgradeTexts::SetAmount(*_view.RowAt(0).value, _capacityText, newCapacity, -1);
    const LargeNumber increase = lift->CalculateCapacityForLevel(after) - newCapacity;
    UpgradeTexts::SetIncrease(*_view.RowAt(0).delta, _capacityDelta, increase, -1);
    UpgradeTexts::SetNumber(_view.LevelText(), _level, "Level ", level);

    // Kept as the price on display, which TryToBuyUpgrade compares with a fresh quote.
    _nextUpgradeCost = quote.price;
    UpgradeTexts::SetAmount(_view.PriceText(), _cost, _nextUpgradeCost, -1);

    const auto* milestones = LiftMilestones(_playerData);
    const CarrierBoost boost = milestones != nullptr ? CarrierBoost::For(*milestones, level) : CarrierBoost{};
    _view.ShowBoost(boost.hasNext, boost.nextLevel, boost.progress, _milestone);

    const float speed = lift->CalculateMovementSpeed(level);
    const float nextSpeed = lift->CalculateMovementSpeed(after);
    UpgradeTexts::SetDecimal(*_view.RowAt(1).value, _speed, "", speed);
    // The difference between the two speeds, not the new speed: from 2 to 2.5 shows "+0.5".
    UpgradeTexts::SetDecimal(*_view.RowAt(1).delta, _speedDelta, "+", nextSpeed - speed);

    // With a share of 0.25, a capacity of 400 shows 100 per second, and an increase of 80 shows
    // "+20".
    UpgradeTexts::SetAmount(*_view.RowAt(2).value, _loading, newCapacity * kLoadingShare, -1);
    UpgradeTexts::SetIncrease(*_view.RowAt(2).delta, _loadingDelta, increase * kLoadingShare, -1);

    // Comes after the ordinary level, boost and increases are written, because it replaces them.
    if (level >= maxLevel) _view.ShowMaxLevel(level, _level);
    if (const GameState* state = _playerData.GetCurrentState()) CheckButton(state->playerMoney.Value());
}

// Brings the buy controls in line with the present cash without rewriting the figures, unless the
// span has changed. The amount passed in is unused.
void WarehouseUpgradePopup::CheckButton(const LargeNumber& /*playerMoney*/) {
    const Porter* lift = Lift();
    if (lift == nullptr) return;
    // At the top the arrow is the warehouse view's to keep hidden.
    if (lift->State().porterLevel >= maxLevel) {
        _view.SetActionVisible(false);
        return;
    }
    _view.SetActionVisible(true);
    // The quote reads the same cash the notification carries. The world's
    // arrow stays the single level's.
    _deliverySystem.WarehouseUpdateEnabled(_purchases.QuoteLiftUpgrade().affordable);
    const PurchaseQuote quote = _purchases.QuoteLiftLevels(_view.Amount());
    // Max follows the cash: another span changes every figure.
    if (quote.levels != _shownLevels) {
        // Refresh stores the new span and ends in CheckButton again, where the spans now match and
        // the quote is shown. Nothing is left to do here. For example, figures shown for 3 levels
        // are rebuilt once the cash covers 4 under Max.
        Refresh();
        return;
    }
    _view.ShowQuote(quote, _rate);
}

void WarehouseUpgradePopup::Refresh() {
    if (const Porter* lift = Lift()) ConfigureViews(lift->Capacity().Value());
}

// Judged from the cached level, which OnDataReady and ConfigureViews update.
bool WarehouseUpgradePopup::IsNextLevelMilestone() const {
    const auto* milestones = LiftMilestones(_playerData);
    return milestones != nullptr && CarrierBoost::IsNextLevelMilestone(*milestones, currentPorterLevel);
}

// Buys only if a fresh quote is affordable and still has the price on display. Otherwise the tap
// just refreshes the figures, and the player can tap again having seen the new price.
void WarehouseUpgradePopup::TryToBuyUpgrade() {
    const BuyAmount amount = _view.Amount();
    const PurchaseQuote quote = _purchases.QuoteLiftLevels(amount);
    if (!quote.affordable || quote.price != _nextUpgradeCost) {
        Refresh();
        return;
    }
    // Chosen from the quote taken before the purchase, as a later one would describe the next
    // span.
    const Audio sound = quote.reachesMilestone ? Audio::milestone_reached : Audio::upgraded;
    if (_purchases.UpgradeLiftLevels(amount) != PurchaseResult::Bought) return;
    _effects.PlaySound(sound);
    // A level that leaves the capacity as it was still changes the rest.
    Refresh();
}

void WarehouseUpgradePopup::Update(float deltaSeconds) {
    _view.Update();
    // The time until affordable moves with the cash's rate, not only with it.
    _sinceTimeUntil += deltaSeconds;
    // The time adds up while the popup is hidden too, so after a second or more out of sight the
    // first visible frame checks at once. While visible, the check runs about once a second.
    if (_sinceTimeUntil >= 1.0f && _shell.Root().ActiveInHierarchy()) {
        _sinceTimeUntil = 0.0f;
        if (const GameState* state = _playerData.GetCurrentState()) CheckButton(state->playerMoney.Value());
    }
}

}  // namespace rf
