/*
 * Shows a production line's level and income and sells it more workers, one span at a time. Show
 * binds the popup to a line and replaces the subscriptions of the line before it. A changed worker
 * count or amount redraws everything through ConfigureViews, while changed cash and a one-second
 * tick only recheck the button, which asks for a full redraw if the span on offer has moved.
 * TryToBuyUpgrade buys only at the price last drawn.
 */
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"

#include <any>

#include "engine/Log.h"
#include "engine/i18n/TextFormat.h"
#include "engine/scene/Button.h"
#include "engine/scene/ViewLink.h"
#include "numbers/StringBuilderExtensions.h"
#include "production/IMinerGenerator.h"
#include "screens/HoldToRepeat.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ButtonHoldToRepeat.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/UpgradeTexts.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

// The order is fixed: ConfigureViews fills these rows by index, 0 for the cycle's income, 1 for
// the income per second and 2 for the minions.
constexpr std::array<UpgradePopupView::RowLook, UpgradePopupView::kRows> kRows{{
    {UpgradePopupArt::kIconCoins, Msg("Income per cycle")},
    {UpgradePopupArt::kIconRate, Msg("Income per sec")},
    {UpgradePopupArt::kIconMinion, Msg("Minions per cycle")},
}};

}  // namespace

CatwalkUpgradePopup::CatwalkUpgradePopup(ScenePopupShell& shell, PlayerData& playerData, Purchases& purchases,
                                         IEffectPlayer& effects, Scheduler& scheduler)
    : _shell(shell),
      _playerData(playerData),
      _purchases(purchases),
      _effects(effects),
      _view(shell, UpgradePopupArt::kIconConveyer, kRows, Msg("Hire a worker")) {
    _shell.Screen().OnShowCallback = [this](const std::any& extra) {
        // The cast needs exactly an IMinerGenerator*; a pointer to a derived generator must be
        // converted before it is handed over, or it arrives here as null.
        auto* const* line = std::any_cast<IMinerGenerator*>(&extra);
        if (line == nullptr || *line == nullptr) {
            Log::Error("CatwalkUpgradePopup: shown without a line generator");
            return;
        }
        Show(**line);
    };
    _view.UpgradeButton().AddListener([this] { TryToBuyUpgrade(); });
    _view.OnAmountChosen([this](BuyAmount) { ConfigureViews(); });
    // A cleared game takes its lines with it.
    _dataReady = _playerData.IsDataReady().SubscribeChanges([this](const bool& ready) {
        // Only the loss of the data matters here, as the next line comes through Show. The
        // subscriptions go before the pointer, and the null pointer then makes drawing, checking
        // and buying return early.
        if (ready) return;
        _compositeDisposable.Clear();
        _minerGenerator = nullptr;
    });
    if (GlobalConstant::isDebug) {
        _hold = std::make_unique<HoldToRepeat>(
            scheduler, [this] { TryToBuyUpgrade(); }, 0.1f, 1.0f);
        _holdInput = std::make_unique<ButtonHoldToRepeat>(_view.UpgradeButton(), *_hold);
    }
    _shell.Root().AddComponent<ViewLink<CatwalkUpgradePopup>>(*this);
}

// The link on the shell's node refers to this popup and must not keep doing so after it is gone.
CatwalkUpgradePopup::~CatwalkUpgradePopup() {
    if (auto* link = _shell.Root().GetComponent<ViewLink<CatwalkUpgradePopup>>()) link->Forget();
}

// The worker count is the level. There is no null check, so callers test _minerGenerator first.
int CatwalkUpgradePopup::Level() const {
    return _minerGenerator->GetMinerCount().Value();
}

void CatwalkUpgradePopup::Show(IMinerGenerator& line) {
    // Without this, changes to the line shown before would go on redrawing the popup.
    _compositeDisposable.Clear();
    _minerGenerator = &line;
    _title.clear();
    // TRANSLATORS: a production line's name with its number ("Conveyer 2").
    AppendFormat(_title, Tr("Conveyer %d"), {line.GetMinerId() + 1});
    _shell.SetTitle(_title);
    // The count affects all the figures and needs a full redraw; cash affects the offer, so its
    // subscription below checks just the button.
    _compositeDisposable += line.GetMinerCount().SubscribeChanges([this](const int&) { ConfigureViews(); });
    if (GameState* state = _playerData.GetCurrentState())
        _compositeDisposable +=
            state->playerMoney.SubscribeChanges([this](const LargeNumber&) { CheckUpgradeButton(); });
    ConfigureViews();
    if (TutorialHook) TutorialHook(_view.UpgradeButton(), _shell.CloseControl());
}

void CatwalkUpgradePopup::ConfigureViews() {
    if (_minerGenerator == nullptr) return;
    IMinerGenerator& line = *_minerGenerator;
    const int level = Level();
    _view.SetDeltasVisible(true);
    // The figures after the span the switch buys.
    const PurchaseQuote quote = _purchases.QuoteWorkers(line, _view.Amount());
    _shownLevels = quote.levels;
    // The rows show the present value and the gain over the whole span: at level 8 with 5 on
    // offer, the increase is the figure for level 13 minus that for level 8.
    const int after = level + quote.levels;

    const LargeNumber profit = line.CalculatePurePPPForLevel(level);
    const LargeNumber nextProfit = line.CalculatePurePPPForLevel(after);
    UpgradeTexts::SetAmount(*_view.RowAt(0).value, _collection, profit, -1);
    UpgradeTexts::SetIncrease(*_view.RowAt(0).delta, _collectionDelta, nextProfit - profit, -1);

    const LargeNumber aps = line.GetPureAPS(level);
    const LargeNumber nextAps = line.GetPureAPS(after);
    UpgradeTexts::SetAmount(*_view.RowAt(1).value, _aps, aps, 2);
    UpgradeTexts::SetIncrease(*_view.RowAt(1).delta, _apsDelta, nextAps - aps, 2);

    // Kept as the price the player has seen; TryToBuyUpgrade refuses any other.
    upgradeCost = quote.price;
    UpgradeTexts::SetAmount(_view.PriceText(), _cost, upgradeCost, -1);
    UpgradeTexts::SetFormatted(_view.LevelText(), _level, TrC("popup", "Level %d"), level);

    const int next = line.GetNextMilestoneLevel();
    const Milestone* current = line.GetCurrentMilestone();
    // The bar starts at the current boost, or at level 1 before the first. With boosts at 10 and
    // 25, level 16 fills (16 - 10) / (25 - 10) = 0.4. The test on next below also avoids dividing
    // by zero when both are the same level.
    const int from = current != nullptr ? current->level : 1;
    // At a last boost below the top there is nothing left to fill.
    _view.ShowBoost(true, next, next > from ? static_cast<float>(level - from) / static_cast<float>(next - from) : 1.0f,
                    _milestone);

    // A line without a boost counts as 1, so reaching a first boost with a roll number of 3 shows
    // "+2".
    rollNumber = current != nullptr ? current->rollNumber : 1;
    const Milestone* reached = line.GetMilestoneForLevel(after);
    nextRollNumber = reached != nullptr ? reached->rollNumber : 1;
    UpgradeTexts::SetNumber(*_view.RowAt(2).value, _period, "", rollNumber);
    UpgradeTexts::SetNumber(*_view.RowAt(2).delta, _periodDelta, "+", nextRollNumber - rollNumber);

    if (level >= maxLevel) _view.ShowMaxLevel(level, _level);
    CheckUpgradeButton();
}

// Works from the live level and a fresh quote, so it can run on cash changes without redrawing the
// rows.
void CatwalkUpgradePopup::CheckUpgradeButton() {
    if (_minerGenerator == nullptr) return;
    if (Level() >= maxLevel) {
        _view.SetActionVisible(false);
        return;
    }
    _view.SetActionVisible(true);
    const PurchaseQuote quote = _purchases.QuoteWorkers(*_minerGenerator, _view.Amount());
    // Max follows the cash: another span changes every figure.
    if (quote.levels != _shownLevels) {
        // ConfigureViews stores the new span and calls back here, where the spans now agree and
        // the quote is drawn. Going from 2 affordable workers to 4 therefore takes one redraw.
        ConfigureViews();
        return;
    }
    _view.ShowQuote(quote, _rate);
}

void CatwalkUpgradePopup::TryToBuyUpgrade() {
    if (_minerGenerator == nullptr) return;
    IMinerGenerator& line = *_minerGenerator;
    // The price on the button is the one paid, or nothing happens.
    const BuyAmount amount = _view.Amount();
    const PurchaseQuote quote = _purchases.QuoteWorkers(line, amount);
    // An outdated price is redrawn and not charged, so the next tap is made against the current
    // one.
    if (!quote.affordable || quote.price != upgradeCost) {
        ConfigureViews();
        return;
    }
    const Audio sound = quote.reachesMilestone ? Audio::milestone_reached : Audio::upgraded;
    // No redraw is asked for here: the subscription to the worker count made in Show does it when
    // the count changes.
    if (_purchases.BuyWorkers(line, amount) == PurchaseResult::Bought) _effects.PlaySound(sound);
}

void CatwalkUpgradePopup::Update(float deltaSeconds) {
    _view.Update();
    // The time until affordable moves with the cash's rate, not only with it.
    _sinceTimeUntil += deltaSeconds;
    // The timer runs on while the popup is hidden, so one reopened after a second or more is
    // checked on its first update.
    if (_sinceTimeUntil >= 1.0f && _shell.Root().ActiveInHierarchy()) {
        _sinceTimeUntil = 0.0f;
        CheckUpgradeButton();
    }
}

}  // namespace rf
