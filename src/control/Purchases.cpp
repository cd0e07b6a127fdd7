/*
 * Prices and carries out what the player buys with cash: workers, lines, managers and carrier
 * levels. Every purchase starts from a quote, which Check turns into a result; only Bought lets it
 * take the cash and then change the simulation, the upgrade counters and the analytics. A quote
 * made without a game state is unavailable, which is why the buying code can dereference State()
 * once Check has passed. The quote is taken before any level changes, so its price belongs to the
 * level being left. Bulk purchases choose their span with SpanFor and hand a single level to the
 * plain purchase.
 */
#include "control/Purchases.h"

#include <algorithm>
#include <limits>
#include <string>

#include "control/CarrierBoost.h"
#include "production/ICatwalkPresenter.h"
#include "production/IMinerGenerator.h"
#include "production/IMinerSystem.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/ISaveRequester.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

std::string Key(AnalyticsKeys key) {
    return std::string(ToString(key));
}

void SendUpgraded(AnalyticsKeys buildingType, int newLevel) {
    AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::upgraded),
                                         {{Key(AnalyticsKeys::building_type), Key(buildingType)},
                                          {Key(AnalyticsKeys::new_level), static_cast<int32_t>(newLevel)}});
}

void SendHired(const std::string& buildingType, const LargeNumber& price) {
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::hired_manager),
        {{Key(AnalyticsKeys::building_type), buildingType}, {Key(AnalyticsKeys::cost), price}});
}

void CountUpgrade(int32_t& counter, int times = 1) {
    // The inner min stops the sum at the cap, and the outer max keeps a counter that already
    // stands above the cap from being pulled down. Three below the cap, ten more upgrades land
    // exactly on it.
    counter = std::max(counter, std::min<int32_t>(Purchases::kUpgradeCounterMax, counter + times));
}

// The span an amount buys out of `room` levels left: a fixed span capped at
// the room; Max the longest span whose price the cash covers (the price grows
// with the span, so a binary search finds it), and one when none is covered.
template <typename PriceOf>
int SpanFor(BuyAmount amount, int room, const LargeNumber& cash, PriceOf&& priceOf) {
    // With no room left this still answers 1, so the caller has a span to price. Whether that
    // level may be bought is the caller's own test.
    if (room <= 1) return 1;
    // A fixed span ignores the cash: Ten with 4 levels left gives 4, even if the player can pay
    // for just 2, and the quote then comes out unaffordable.
    if (amount != BuyAmount::Max) return std::min(LevelsOf(amount), room);
    // This test also sets up the search below, which relies on the cash covering `lo` levels at
    // every step.
    if (!(priceOf(1) <= cash)) return 1;
    int lo = 1;
    int hi = room;
    while (lo < hi) {
        // Rounds up so that the range shrinks each time: with lo = 1 and hi = 2, rounding down
        // would probe 1 again and loop forever. With 10 levels of room and cash for 6, the probes
        // are 6 (covered), 8 and 7 (not covered), and the search ends at 6.
        const int mid = lo + (hi - lo + 1) / 2;
        if (priceOf(mid) <= cash)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Without settings there is no milestone list, and the span then counts as reaching no boost.
bool SpanReachesBoost(const std::vector<PorterMilestone>* milestones, int level, int levels) {
    return milestones != nullptr && CarrierBoost::ReachedBy(*milestones, level, levels);
}

}  // namespace

// Max has no fixed span and yields 0, so it must be handled before this is used as a number of
// levels, as SpanFor does.
int LevelsOf(BuyAmount amount) {
    switch (amount) {
        case BuyAmount::One:
            return 1;
        case BuyAmount::Ten:
            return 10;
        case BuyAmount::Fifty:
            return 50;
        case BuyAmount::Max:
            break;
    }
    return 0;
}

// The save requester and the special roll property may be null; both are tested before use.
Purchases::Purchases(PlayerData& playerData, const IMinerSystem& minerSystem, IDeliverySystem& deliverySystem,
                     ISaveRequester* saveRequester, ReactiveProperty<bool>* needSpawnSpecialRoll)
    : _playerData(playerData),
      _minerSystem(minerSystem),
      _deliverySystem(deliverySystem),
      _saveRequester(saveRequester),
      _needSpawnSpecialRoll(needSpawnSpecialRoll) {}

// Call this only after Check has returned Bought: the state is used without a null test, and the
// price is not compared with the cash here.
void Purchases::Pay(const LargeNumber& price) {
    State()->DecrementAmount(price);
    if (_saveRequester != nullptr) _saveRequester->ForceSaveData();
}

GameState* Purchases::State() const {
    return _playerData.GetCurrentState();
}
GameSettings* Purchases::Settings() const {
    return _playerData.GetCurrentGameSettings();
}
Porter* Purchases::Lift() const {
    return _deliverySystem.GetMainPorter();
}

// The first man stands for the whole crew when the warehouse's price and level are read. With no
// men the result is null, and the warehouse quotes become unavailable.
Porter* Purchases::FirstDeliveryMan() const {
    const auto& men = _deliverySystem.DeliveryManPorters();
    return men.empty() ? nullptr : men.front();
}

// The neutral factor 1.0 leaves a price as it is when there are no settings.
double Purchases::ManagerPriceScale() const {
    const GameSettings* settings = Settings();
    return settings != nullptr ? settings->managerPriceScale : 1.0;
}

// Takes the last milestone as the highest, so the list has to stay in ascending order. Without
// settings or milestones the top is 0, and a carrier at level 0 or above then has no upgrade on
// offer.
int Purchases::MaxCarrierLevel() const {
    const GameSettings* settings = Settings();
    if (settings == nullptr || settings->porterSettings.porterMilestones.empty()) return 0;
    return settings->porterSettings.porterMilestones.back().levelMax;
}

// Affordable implies available, and a price equal to the cash is affordable: 100 against 100
// passes. The cue starts out the same as affordable; the single-level carrier quotes narrow it
// afterwards.
PurchaseQuote PurchaseQuote::Of(const LargeNumber& price, bool available, const LargeNumber& cash) {
    PurchaseQuote quote;
    quote.price = price;
    quote.available = available;
    quote.affordable = available && price <= cash;
    quote.cued = quote.affordable;
    return quote;
}

// Forcing the quote to unavailable when there is no state is what keeps the buying methods from
// reaching their `*State()`.
PurchaseQuote Purchases::Quote(const LargeNumber& price, bool available) const {
    const GameState* state = State();
    if (state == nullptr) return PurchaseQuote::Of(price, false, {});
    return PurchaseQuote::Of(price, available, state->Money());
}

// Availability is tested first because an unavailable quote is also marked unaffordable; in the
// other order NotAvailable would not be reported.
PurchaseResult Purchases::Check(const PurchaseQuote& quote) const {
    if (!quote.available) return PurchaseResult::NotAvailable;
    if (!quote.affordable) return PurchaseResult::NotAffordable;
    return PurchaseResult::Bought;
}

// Workers ------------------------------------------------------------------

PurchaseQuote Purchases::QuoteWorker(IMinerGenerator& line) const {
    LargeNumber price;
    const int count = line.GetMinerCount().Value();
    // The price is asked for by the count to be reached, not by the present one: with 24 workers
    // this asks for the 25th.
    line.GetPriceForRigCount(price, count + 1);
    return Quote(price, line.IsOwned().Value() && line.CanBuyNewLevels() && count < kMaxLineLevel);
}

PurchaseResult Purchases::BuyWorker(IMinerGenerator& line) {
    const PurchaseQuote quote = QuoteWorker(line);
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    line.IncrementMinerCount(1);
    CountUpgrade(state.lineUpgradeCounter);
    // The count is read after the increment, so the event carries the level reached. Ids start at
    // 0 and are reported from 1.
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::upgraded),
        {{Key(AnalyticsKeys::building_type), Key(AnalyticsKeys::worker)},
         {Key(AnalyticsKeys::new_level), static_cast<int32_t>(line.GetMinerCount().Value())},
         {Key(AnalyticsKeys::catwalk_number), static_cast<int32_t>(line.GetMinerId() + 1)}});
    return result;
}

// Lines ----------------------------------------------------------------------

PurchaseQuote Purchases::QuoteUnlockLine(IMinerGenerator& line) const {
    bool shown = false;
    // A line is on offer only while some catwalk view carries its id; a line without a view quotes
    // as unavailable whatever the cash.
    for (const ICatwalkPresenter* view : _minerSystem.GetCatwalks())
        shown = shown || view->GetCatwalkId() == line.GetMinerId();
    return Quote(line.GetBasePrice(), shown && !line.IsOwned().Value());
}

PurchaseResult Purchases::UnlockLine(IMinerGenerator& line) {
    const PurchaseQuote quote = QuoteUnlockLine(line);
    const PurchaseResult result = Check(quote);
    // Only a refusal for lack of cash is reported as a click; an unavailable line returns without
    // an event.
    if (result == PurchaseResult::NotAffordable)
        AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::unlocked_fashion_style_clicked),
                                             {{Key(AnalyticsKeys::enough_money), std::string("false")}});
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    const int id = line.GetMinerId();
    // Ids start at 0, so this is the second line. The flag is set before Pay, so it is already in
    // the state when Pay asks for a save.
    if (id == 1) {
        state.secondLineUnlocked = 1;
        if (_needSpawnSpecialRoll != nullptr) _needSpawnSpecialRoll->SetValueAndForceNotify(true);
    }
    Pay(quote.price);
    line.Own();
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::unlocked_new_line),
        {{Key(AnalyticsKeys::line_number), static_cast<int32_t>(id + 1)}, {Key(AnalyticsKeys::cost), quote.price}});
    return result;
}

// Managers -------------------------------------------------------------------

PurchaseQuote Purchases::QuoteLineManager(IMinerGenerator& line) const {
    // The first line's manager has a fixed price, while the others cost a multiple of their line's
    // base price. The settings' scale applies to both: at 0.5 either one costs half.
    const LargeNumber price = line.GetMinerId() == 0
                                  ? LargeNumber(1.0, 1)
                                  : LargeNumber::MulDoubleNonAlloc({}, line.GetBasePrice(), kLineManagerPriceFactor);
    // The line must be owned and not yet automatic, so a line that already runs by itself has no
    // manager to hire.
    return Quote(price * ManagerPriceScale(), line.IsOwned().Value() && !line.IsAutoMiner());
}

PurchaseResult Purchases::HireLineManager(IMinerGenerator& line) {
    const PurchaseQuote quote = QuoteLineManager(line);
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    Pay(quote.price);
    line.SetAutomaticMiner(true);
    // The quest of a run after a launch counts the hire (the tutorial's
    // guided hire sets it the same way).
    if (GameState* state = State()) state->lineManagerHired = 1;
    AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::hired_manager),
                                         {{Key(AnalyticsKeys::building_type), Key(AnalyticsKeys::worker)},
                                          {Key(AnalyticsKeys::line_number), std::to_string(line.GetMinerId() + 1)},
                                          {Key(AnalyticsKeys::cost), quote.price}});
    return result;
}

PurchaseQuote Purchases::QuoteWarehouseManager() const {
    const GameSettings* settings = Settings();
    // One man who is not yet automatic is enough to keep the manager on offer. With no men the
    // flag stays true, and the separate test for an empty crew also rules the offer out.
    bool allAutomatic = true;
    for (const Porter* man : _deliverySystem.DeliveryManPorters()) allAutomatic = allAutomatic && man->State().is_auto;
    const bool any = !_deliverySystem.DeliveryManPorters().empty();
    // Without settings the price is a default number, and the quote is unavailable so that it
    // cannot be bought at that price. Otherwise a price of 1000 at a scale of 0.5 is quoted as
    // 500.
    return Quote(settings != nullptr ? settings->shopManagerPrice * settings->managerPriceScale : LargeNumber{},
                 settings != nullptr && any && !allAutomatic);
}

PurchaseResult Purchases::HireWarehouseManager() {
    const PurchaseQuote quote = QuoteWarehouseManager();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    Pay(quote.price);
    _deliverySystem.WarehouseManagerBought();
    if (GameState* state = State()) state->shopManagerHired = 1;
    // In analytics the warehouse goes by "shop" and the lift by "warehouse", for hires and
    // upgrades alike. Changing one of them alone would split the events of one building.
    SendHired("shop", quote.price);
    return result;
}

// A missing lift or missing settings makes the quote unavailable instead of failing, and so does a
// lift that is already automatic.
PurchaseQuote Purchases::QuoteLiftManager() const {
    const GameSettings* settings = Settings();
    const Porter* lift = Lift();
    return Quote(settings != nullptr ? settings->warehouseManagerPrice * settings->managerPriceScale : LargeNumber{},
                 settings != nullptr && lift != nullptr && !lift->State().is_auto);
}

PurchaseResult Purchases::HireLiftManager() {
    const PurchaseQuote quote = QuoteLiftManager();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    Pay(quote.price);
    _deliverySystem.LiftManagerBought();
    if (GameState* state = State()) state->liftManagerHired = 1;
    SendHired("warehouse", quote.price);
    return result;
}

// Carrier levels -------------------------------------------------------------

PurchaseQuote Purchases::QuoteLiftUpgrade() const {
    const Porter* lift = Lift();
    if (lift == nullptr) return Quote(LargeNumber{}, false);
    PurchaseQuote quote = Quote(lift->GetUpgradeCostPrice({}), lift->State().porterLevel < MaxCarrierLevel());
    // The cue waits until a line has been bought, but the purchase does not: Check ignores `cued`,
    // so an affordable upgrade goes through either way.
    quote.cued = quote.affordable && AnyLineBought();
    return quote;
}

PurchaseResult Purchases::UpgradeLift() {
    const PurchaseQuote quote = QuoteLiftUpgrade();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    _deliverySystem.UpgradeMainPorterToNextLevel();
    CountUpgrade(state.liftUpgradeCounter);
    // The lift needs no null test here, since a quote without one would have been unavailable. Its
    // level is read after the upgrade, so the event carries the new one.
    SendUpgraded(AnalyticsKeys::warehouse, Lift()->State().porterLevel);
    return result;
}

PurchaseQuote Purchases::QuoteWarehouseUpgrade() const {
    const Porter* man = FirstDeliveryMan();
    if (man == nullptr) return Quote(LargeNumber{}, false);
    PurchaseQuote quote = Quote(man->GetUpgradeCostPrice({}), man->State().porterLevel < MaxCarrierLevel());
    quote.cued = quote.affordable && AnyLineBought();
    return quote;
}

// Missing line states, and null entries among them, count as not bought.
bool Purchases::AnyLineBought() const {
    const GameState* state = State();
    if (state == nullptr || !state->catwalkStates) return false;
    for (const auto& line : *state->catwalkStates)
        if (line && line->is_active) return true;
    return false;
}

PurchaseResult Purchases::UpgradeWarehouse() {
    const PurchaseQuote quote = QuoteWarehouseUpgrade();
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    _deliverySystem.UpgradeDeliveryManToNextLevel();
    CountUpgrade(state.shopUpgradeCounter);
    SendUpgraded(AnalyticsKeys::shop, FirstDeliveryMan()->State().porterLevel);
    return result;
}

// Bulk upgrades ----------------------------------------------------------------

int Purchases::LineTop(const IMinerGenerator& /*line*/) const {
    // The top is the lower of the fixed limit and the last milestone's level, which relies on the
    // milestones being in ascending order. Without settings or milestones the fixed limit stands
    // alone.
    const GameSettings* settings = Settings();
    int top = kMaxLineLevel;
    if (settings != nullptr && !settings->milestones.empty()) top = std::min(top, settings->milestones.back().level);
    return top;
}

PurchaseQuote Purchases::QuoteWorkers(IMinerGenerator& line, BuyAmount amount) const {
    const int count = line.GetMinerCount().Value();
    PurchaseQuote quote;
    if (amount == BuyAmount::One) {
        quote = QuoteWorker(line);
    } else {
        const GameState* state = State();
        const LargeNumber cash = state != nullptr ? state->Money() : LargeNumber{};
        LargeNumber price;
        // Each probe writes into the same `price`, so a result has to be used before the next
        // call.
        const auto priceOf = [&](int levels) -> const LargeNumber& {
            return line.GetPriceForRigCount(price, count + levels);
        };
        // The room is what is left up to the line's top: with a top of 100 and 95 workers, Ten
        // becomes 5.
        const int levels = SpanFor(amount, LineTop(line) - count, cash, priceOf);
        // The price is asked for again because the search may have ended on a probe for another
        // span, such as 7 levels when 6 is the answer.
        quote = Quote(priceOf(levels), line.IsOwned().Value() && line.CanBuyNewLevels() && count < kMaxLineLevel);
        quote.levels = levels;
    }
    // With 18 workers and the next milestone at 25, ten levels reach it (28) and five do not (23).
    quote.reachesMilestone = line.GetNextMilestoneLevel() <= count + quote.levels;
    return quote;
}

PurchaseResult Purchases::BuyWorkers(IMinerGenerator& line, BuyAmount amount) {
    if (amount == BuyAmount::One) return BuyWorker(line);
    const PurchaseQuote quote = QuoteWorkers(line, amount);
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    // The milestones follow from the count, so one step lands where N do.
    line.IncrementMinerCount(quote.levels);
    // The counter grows by the levels bought, not by one per purchase, so a bulk buy counts the
    // same as single ones.
    CountUpgrade(state.lineUpgradeCounter, quote.levels);
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::upgraded),
        {{Key(AnalyticsKeys::building_type), Key(AnalyticsKeys::worker)},
         {Key(AnalyticsKeys::new_level), static_cast<int32_t>(line.GetMinerCount().Value())},
         {Key(AnalyticsKeys::catwalk_number), static_cast<int32_t>(line.GetMinerId() + 1)}});
    return result;
}

// Sums the prices of consecutive levels, each `growth` times the one before, as first *
// (growth^levels - 1) / (growth - 1). With a first price of 100, a growth of 2 and 3 levels, that
// is 100 * 7 / 1 = 700, the same as 100 + 200 + 400. A single level returns the first price
// untouched.
LargeNumber Purchases::CarrierSpanPrice(const Porter& carrier, const LargeNumber& first, int levels) const {
    const GameSettings* settings = Settings();
    if (settings == nullptr || levels <= 1) return first;
    // Delivery men and the lift have their own growth rates, so the carrier's kind decides which
    // settings apply.
    const float growth = carrier.State().isDeliveryMan ? settings->deliveryManSettings.baseUpgradeCostGrowth
                                                       : settings->porterSettings.baseUpgradeCostGrowth;
    // A growth of exactly 1 would make the divisor below zero; equal prices are simply multiplied
    // by the number of levels.
    if (growth == 1.0f) return LargeNumber::MulDoubleNonAlloc({}, first, levels);
    const LargeNumber one(1.0);
    const LargeNumber ratio(growth);
    LargeNumber sum = LargeNumber::PowerNonAlloc({}, ratio, levels);
    sum = LargeNumber::SubNonAlloc(sum, sum, one);
    sum = LargeNumber::DivNonAlloc(sum, sum, LargeNumber::SubNonAlloc({}, ratio, one));
    return LargeNumber::MulNonAlloc(sum, {sum, first});
}

// Shared by the lift and the warehouse, which differ in the carrier and the milestone list they
// pass in. A null carrier gives an unavailable quote, and a null list only means that no boost is
// announced.
PurchaseQuote Purchases::QuoteCarrierLevels(const Porter* carrier, const std::vector<PorterMilestone>* milestones,
                                            BuyAmount amount) const {
    if (carrier == nullptr) return Quote(LargeNumber{}, false);
    const int level = carrier->State().porterLevel;
    const LargeNumber first = carrier->GetUpgradeCostPrice({});
    const GameState* state = State();
    const LargeNumber cash = state != nullptr ? state->Money() : LargeNumber{};
    // With a top level of 50 and a carrier at 47, Ten becomes 3. For Max, each probe is priced by
    // the closed formula, so no loop over the levels is needed.
    const int levels = amount == BuyAmount::One ? 1 : SpanFor(amount, MaxCarrierLevel() - level, cash, [&](int n) {
        return CarrierSpanPrice(*carrier, first, n);
    });
    // The level is tested here because the span is at least 1 even for a carrier at the top.
    PurchaseQuote quote = Quote(CarrierSpanPrice(*carrier, first, levels), level < MaxCarrierLevel());
    quote.levels = levels;
    quote.reachesMilestone = SpanReachesBoost(milestones, level, levels);
    return quote;
}

PurchaseQuote Purchases::QuoteLiftLevels(BuyAmount amount) const {
    const GameSettings* settings = Settings();
    return QuoteCarrierLevels(Lift(), settings != nullptr ? &settings->porterSettings.porterMilestones : nullptr,
                              amount);
}

PurchaseResult Purchases::UpgradeLiftLevels(BuyAmount amount) {
    if (amount == BuyAmount::One) return UpgradeLift();
    return BuyCarrierLevels(QuoteLiftLevels(amount), &IDeliverySystem::UpgradeMainPorterToNextLevel,
                            &GameState::liftUpgradeCounter, AnalyticsKeys::warehouse, &Purchases::Lift);
}

// The quote's price and level count are used as given, so it must be fresh. The member pointers
// name the upgrade step, the counter to raise and the way to find the carrier whose level is
// reported.
PurchaseResult Purchases::BuyCarrierLevels(const PurchaseQuote& quote, void (IDeliverySystem::*upgrade)(),
                                           int32_t GameState::*counter, AnalyticsKeys buildingType,
                                           Porter* (Purchases::*carrier)() const) {
    const PurchaseResult result = Check(quote);
    if (result != PurchaseResult::Bought) return result;
    GameState& state = *State();
    Pay(quote.price);
    // Level by level: a hiring level of the warehouse adds a delivery man,
    // who takes the levels after it with the others.
    for (int i = 0; i < quote.levels; ++i) (_deliverySystem.*upgrade)();
    CountUpgrade(state.*counter, quote.levels);
    // The carrier is looked up after all the steps, so the event reports the final level once and
    // not each level passed.
    SendUpgraded(buildingType, (this->*carrier)()->State().porterLevel);
    return result;
}

PurchaseQuote Purchases::QuoteWarehouseLevels(BuyAmount amount) const {
    const GameSettings* settings = Settings();
    // The delivery men's capacity milestones serve only to announce a boost; the top level still
    // comes from MaxCarrierLevel, as it does for the lift.
    return QuoteCarrierLevels(
        FirstDeliveryMan(), settings != nullptr ? &settings->deliveryManSettings.capacityMilestones : nullptr, amount);
}

PurchaseResult Purchases::UpgradeWarehouseLevels(BuyAmount amount) {
    if (amount == BuyAmount::One) return UpgradeWarehouse();
    return BuyCarrierLevels(QuoteWarehouseLevels(amount), &IDeliverySystem::UpgradeDeliveryManToNextLevel,
                            &GameState::shopUpgradeCounter, AnalyticsKeys::shop, &Purchases::FirstDeliveryMan);
}

}  // namespace rf
