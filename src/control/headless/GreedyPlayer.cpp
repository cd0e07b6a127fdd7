/*
 * Plays the headless game by a greedy rule: tap whatever rests, then keep buying the lowest-priced
 * affordable offer until a pass buys nothing or the frame's cap is reached. Each pass asks the
 * shop for fresh quotes, picks one winner and carries it out through the matching shop call.
 * Successful purchases join a history in buying order, which the time lookups search from the
 * front.
 */
#include "control/headless/GreedyPlayer.h"

#include "control/HeadlessGame.h"
#include "control/Purchases.h"
#include "control/headless/HeadlessCatwalkPool.h"
#include "control/headless/HeadlessDeliveryViews.h"
#include "numbers/Utils.h"
#include "production/MinerSystem.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// Bounds the purchases of one frame (a windfall still buys over the next
// frames).
constexpr int kMaxPurchasesPerFrame = 64;

// HasState is tested before GetStateName, so the name is asked only of a porter that has a state.
bool RestingWithWork(const Porter& porter) {
    return !porter.State().is_auto && porter.HasState() && porter.GetStateName() == StateNames::Idle &&
           porter.IsSourcesHaveMoney();
}

}  // namespace

void GreedyPlayer::Act() {
    Tap();
    // The purchase happens in the loop condition, so the first pass that buys nothing ends the
    // frame's shopping.
    for (int i = 0; i < kMaxPurchasesPerFrame && BuyCheapest(); ++i) {
    }
}

void GreedyPlayer::Tap() {
    for (const auto& line : _game.Lines().GetGenerators()) {
        if (line->IsOwned().Value() && !line->IsAutoMiner() && !line->IsActivated()) _game.TapLine(line->GetMinerId());
    }
    Porter* lift = _game.Delivery().GetMainPorter();
    if (lift != nullptr && RestingWithWork(*lift)) _game.LiftView().HandleClick();
    for (HeadlessDeliveryManPresenter* man : _game.DeliveryManViews().Spawned()) {
        if (man->GetPorter() != nullptr && RestingWithWork(*man->GetPorter())) man->HandleClick();
    }
}

bool GreedyPlayer::BuyCheapest() {
    Purchases& shop = _game.Shop();
    bool found = false;
    Bought best;
    // Keeps the cheapest affordable quote seen so far. The comparison is strict, so on equal
    // prices the earlier call wins: a worker and a manager both at 50 give the worker. `found`
    // lets the first affordable quote in without comparing it to the empty price in `best`.
    auto consider = [&](const PurchaseQuote& quote, Kind kind, int line) {
        if (quote.affordable && (!found || quote.price < best.price)) {
            found = true;
            best = {_game.GameTime(), kind, line, quote.price};
        }
    };

    for (const auto& line : _game.Lines().GetGenerators()) {
        const int id = line->GetMinerId();
        if (!line->IsOwned().Value()) {
            // Only the first locked line is for sale.
            consider(shop.QuoteUnlockLine(*line), Kind::UnlockLine, id);
            break;
        }
        consider(shop.QuoteWorker(*line), Kind::Worker, id);
        consider(shop.QuoteLineManager(*line), Kind::LineManager, id);
    }
    // These purchases belong to no line; -1 keeps them from looking up a generator below.
    consider(shop.QuoteShopManager(), Kind::ShopManager, -1);
    consider(shop.QuoteLiftManager(), Kind::LiftManager, -1);
    consider(shop.QuoteLiftUpgrade(), Kind::LiftLevel, -1);
    consider(shop.QuoteWarehouseUpgrade(), Kind::WarehouseLevel, -1);
    if (!found) return false;

    PurchaseResult result = PurchaseResult::NotAvailable;
    // Null for the purchases without a line. The three cases that dereference it carry the id of a
    // generator walked above.
    MinerGenerator* line = best.line >= 0 ? _game.Lines().FindGenerator(best.line) : nullptr;
    switch (best.kind) {
        case Kind::Worker:
            result = shop.BuyWorker(*line);
            break;
        case Kind::UnlockLine:
            result = shop.UnlockLine(*line);
            break;
        case Kind::LineManager:
            result = shop.HireLineManager(*line);
            break;
        case Kind::ShopManager:
            result = shop.HireShopManager();
            break;
        case Kind::LiftManager:
            result = shop.HireLiftManager();
            break;
        case Kind::LiftLevel:
            result = shop.UpgradeLift();
            break;
        case Kind::WarehouseLevel:
            result = shop.UpgradeWarehouse();
            break;
    }
    // A refused purchase is not recorded and ends the frame's buying; returning true would let Act
    // try the same offer again up to its cap.
    if (result != PurchaseResult::Bought) return false;
    _bought.push_back(best);
    return true;
}

double GreedyPlayer::FirstTime(Kind kind, int line) const {
    for (const Bought& b : _bought)
        if (b.kind == kind && (line < 0 || b.line == line)) return b.time;
    return -1.0;
}

double GreedyPlayer::FirstManagerTime() const {
    for (const Bought& b : _bought)
        if (b.kind == Kind::LineManager || b.kind == Kind::ShopManager || b.kind == Kind::LiftManager) return b.time;
    return -1.0;
}

std::string GreedyPlayer::Describe(const Bought& bought) {
    const std::string line = std::to_string(bought.line + 1);
    std::string what;
    switch (bought.kind) {
        case Kind::Worker:
            what = "a worker for line " + line;
            break;
        case Kind::UnlockLine:
            what = "line " + line;
            break;
        case Kind::LineManager:
            what = "the manager of line " + line;
            break;
        case Kind::ShopManager:
            what = "the delivery manager";
            break;
        case Kind::LiftManager:
            what = "the lift manager";
            break;
        case Kind::LiftLevel:
            what = "a lift level";
            break;
        case Kind::WarehouseLevel:
            what = "a warehouse level";
            break;
    }
    return what + " for " + Utils::LNToString(bought.price, -1);
}

}  // namespace rf
