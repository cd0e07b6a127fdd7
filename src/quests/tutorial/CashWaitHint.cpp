/*
 * Update turns the manager offer that waits for cash into a spot with its price and a pointing
 * arrow, and NextTapWhileEarning picks what that arrow points at. The target and sides kept from
 * the last call tell a new hint, which is shown afresh, from a standing one, which is only moved
 * along with its target.
 */
#include "quests/tutorial/CashWaitHint.h"

#include "production/MinerGenerator.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorScreenController.h"
#include "quests/tutorial/TutorialContext.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

void CashWaitHint::Update() {
    const TutorialProgress::ManagerOffer wait = TutorialContext::TutorialRuns() && !_c.tutor.IsHardTutorial()
                                                    ? _c.progress.WaitingForCash()
                                                    : TutorialProgress::ManagerOffer{};
    std::optional<TutorialTarget> spot;
    if (wait.step == TutorialSteps::show_shop_manager_arrow) spot = TutorialTarget::shopManager;
    if (wait.step == TutorialSteps::show_warehouse_manager_arrow) spot = TutorialTarget::liftManager;
    // A spot without a node counts as no offer, so it gets neither a price nor an arrow.
    if (spot && _c.targets.Find(*spot) == nullptr) spot.reset();
    // One price shows at a time: going from shopManager to liftManager, or to none, first hides
    // the shop's price.
    if (spot != _pricedSpot) {
        if (_pricedSpot) _c.targets.SetPriceShown(*_pricedSpot, false);
        _pricedSpot = spot;
    }
    if (spot) {
        _c.targets.SetShown(
            *spot == TutorialTarget::shopManager ? TutorialPiece::shopManager : TutorialPiece::liftManager, true);
        _c.targets.SetPriceShown(*spot, true);
    }

    // A popup stands over the world: the arrow would point through it.
    ArrowPosition side = _hintWanted;
    Node* next = spot && !_c.PopupOpen() ? NextTapWhileEarning(side) : nullptr;
    // Compares the wanted side, not the fitted one. If right was turned to left for lack of room,
    // checking against left would show the same hint anew on each call.
    if (next != _hintTarget || side != _hintWanted) {
        _hintTarget = next;
        _hintWanted = side;
        if (next == nullptr) {
            _c.tutor.HideHint();
        } else {
            _hintSide = _c.highlighter.SideThatFits(*next, side);
            _c.tutor.ShowHint(_c.highlighter.ArrowPoint(*next, _hintSide), _hintSide);
        }
    } else if (next != nullptr) {
        // The side fitted when the hint appeared is kept, so the arrow follows its target without
        // switching sides.
        _c.tutor.MoveHint(_c.highlighter.ArrowPoint(*next, _hintSide));
    }
}

Node* CashWaitHint::NextTapWhileEarning(ArrowPosition& side) const {
    // Along the cash's way: the line's stock to the lift first, then an
    // idle line, then the warehouse's stock to a delivery man.
    const MinerGenerator* lineZero = _c.LineZero();
    const bool lineStock = _c.LineZeroHoldsStock();
    const Porter* lift = _c.delivery.GetMainPorter();
    Node* liftNode = _c.targets.Find(TutorialTarget::lift);
    if (liftNode != nullptr && lift != nullptr && !lift->State().is_auto && lift->GetStateName() == StateNames::Idle &&
        lineStock) {
        // From below: the cabin's load label stands above it.
        side = ArrowPosition::bottom;
        return liftNode;
    }
    Node* worker = _c.targets.Find(TutorialTarget::lineWorker);
    // An unowned, automatic or already running line needs no tap and is passed over.
    if (worker != nullptr && lineZero != nullptr && lineZero->IsOwned().Value() && !lineZero->IsAutoMiner() &&
        !lineZero->OnChangeActiveState().Value()) {
        // Beside the worker: his reminder stands over his head.
        side = ArrowPosition::right;
        return worker;
    }
    Node* man = _c.targets.Find(TutorialTarget::deliveryMan, 0);
    const Porter* porter = _c.targets.DeliveryManCarrier(0);
    if (man != nullptr && porter != nullptr && !porter->State().is_auto && porter->GetStateName() == StateNames::Idle &&
        _c.WarehouseHoldsStock()) {
        side = ArrowPosition::bottom;
        return man;
    }
    // Null makes Update hide the arrow until something can be tapped again; the price stays.
    return nullptr;
}

}  // namespace rf
