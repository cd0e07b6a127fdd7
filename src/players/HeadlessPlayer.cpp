/*
 * Carries out a player's purchases and keeps them as a dated history. Buy takes a quote, buys, and
 * appends an entry on success. FirstTime and FirstManagerTime scan the entries in the order they
 * were made and stop at the first match, which is the earliest because entries are appended as
 * game time goes on.
 */
#include "players/HeadlessPlayer.h"

#include "control/GameSession.h"
#include "control/Purchases.h"
#include "numbers/Utils.h"
#include "production/MinerSystem.h"

namespace rf {

// Worker, UnlockLine and LineManager need a line of 0 or more, because their cases dereference the
// generator; the other kinds take -1 and leave it null. An id that finds no line returns false
// before the shop is asked for anything.
bool HeadlessPlayer::Buy(Kind kind, int line) {
    Purchases& shop = _game.Shop();
    MinerGenerator* generator = line >= 0 ? _game.Lines().FindGenerator(line) : nullptr;
    if (line >= 0 && generator == nullptr) return false;
    // The price is the one quoted before the purchase.
    PurchaseQuote quote;
    // This starting value makes a kind without a case below count as not bought.
    PurchaseResult result = PurchaseResult::NotAvailable;
    switch (kind) {
        case Kind::Worker:
            quote = shop.QuoteWorker(*generator);
            result = shop.BuyWorker(*generator);
            break;
        case Kind::UnlockLine:
            quote = shop.QuoteUnlockLine(*generator);
            result = shop.UnlockLine(*generator);
            break;
        case Kind::LineManager:
            quote = shop.QuoteLineManager(*generator);
            result = shop.HireLineManager(*generator);
            break;
        case Kind::ShopManager:
            quote = shop.QuoteWarehouseManager();
            result = shop.HireWarehouseManager();
            break;
        case Kind::LiftManager:
            quote = shop.QuoteLiftManager();
            result = shop.HireLiftManager();
            break;
        case Kind::LiftLevel:
            quote = shop.QuoteLiftUpgrade();
            result = shop.UpgradeLift();
            break;
        case Kind::WarehouseLevel:
            quote = shop.QuoteWarehouseUpgrade();
            result = shop.UpgradeWarehouse();
            break;
    }
    if (result != PurchaseResult::Bought) return false;
    _bought.push_back({_game.GameTime(), kind, line, quote.price});
    return true;
}

double HeadlessPlayer::FirstTime(Kind kind, int line) const {
    for (const Bought& b : _bought)
        if (b.kind == kind && (line < 0 || b.line == line)) return b.time;
    return -1.0;
}

double HeadlessPlayer::FirstManagerTime() const {
    for (const Bought& b : _bought)
        if (b.kind == Kind::LineManager || b.kind == Kind::ShopManager || b.kind == Kind::LiftManager) return b.time;
    return -1.0;
}

// Works by exclusion, so a kind added to the enum counts as a milestone until it is named here.
bool HeadlessPlayer::IsMilestone(Kind kind) {
    return kind != Kind::Worker && kind != Kind::LiftLevel && kind != Kind::WarehouseLevel;
}

std::string HeadlessPlayer::Describe(const Bought& bought) {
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
