/*
 * Plays one frame at a time by tapping what rests and then spending the money. Act calls Tap first
 * and then repeats BuyCheapest, which gathers quotes from Purchases, keeps the lowest affordable
 * price and passes that choice to the base class's Buy. The choice is made afresh after each
 * purchase, because buying changes the money left and may change the prices. The class holds no
 * state of its own.
 */
#include "players/GreedyPlayer.h"

#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/headless/HeadlessCatwalkPool.h"
#include "control/headless/HeadlessDeliveryViews.h"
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

// HasState is tested before GetStateName, so the name is read only from a porter that has a state.
bool RestingWithWork(const Porter& porter) {
    return !porter.State().is_auto && porter.HasState() && porter.GetStateName() == StateNames::Idle &&
           porter.IsSourcesHaveMoney();
}

}  // namespace

void GreedyPlayer::Act() {
    Tap();
    for (int i = 0; i < kMaxPurchasesPerFrame && BuyCheapest(); ++i) {
    }
}

void GreedyPlayer::Tap() {
    for (const auto& line : _game.Lines().GetGenerators()) {
        if (line->IsOwned().Value() && !line->IsAutoMiner() && !line->IsActivated()) _game.TapLine(line->GetMinerId());
    }
    Porter* lift = _game.Delivery().GetMainPorter();
    if (lift != nullptr && RestingWithWork(*lift)) _game.Delivery().TapLift();
    for (HeadlessDeliveryManPresenter* man : _game.DeliveryManViews().Spawned()) {
        if (man->GetPorter() != nullptr && RestingWithWork(*man->GetPorter()))
            _game.Delivery().TapDeliveryMan(*man->GetPorter());
    }
}

// The comparison is strict, so a tie keeps the quote considered first: a worker at 50 on the first
// line beats an unlock at 50 quoted later. A false result ends Act's loop, also when Buy itself
// refuses the choice.
bool GreedyPlayer::BuyCheapest() {
    Purchases& shop = _game.Shop();
    bool found = false;
    Kind bestKind = Kind::Worker;
    int bestLine = -1;
    LargeNumber bestPrice;
    auto consider = [&](const PurchaseQuote& quote, Kind kind, int line) {
        if (quote.affordable && (!found || quote.price < bestPrice)) {
            found = true;
            bestKind = kind;
            bestLine = line;
            bestPrice = quote.price;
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
    consider(shop.QuoteWarehouseManager(), Kind::ShopManager, -1);
    consider(shop.QuoteLiftManager(), Kind::LiftManager, -1);
    consider(shop.QuoteLiftUpgrade(), Kind::LiftLevel, -1);
    consider(shop.QuoteWarehouseUpgrade(), Kind::WarehouseLevel, -1);
    return found && Buy(bestKind, bestLine);
}

}  // namespace rf
