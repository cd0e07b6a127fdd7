/*
 * Answers the tutorial's questions about the world and carries out its taps by passing each one to
 * the view that holds the object. Lines, delivery men and manager spots are looked up through
 * LineView, Man and Spot, which turn a missing group or an index out of range into null, and the
 * callers then return null or do nothing. The views are only pointed at, never owned. Besides
 * those pointers the one state kept here is the list of reminder sprites made for line views,
 * which SetReminderShown fills through LineReminder.
 */
#include "world/tutorial/WorldTutorialTargets.h"

#include <utility>

#include "control/headless/HeadlessDeliveryViews.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpineAnimation.h"
#include "world/art/TransportArt.h"
#include "world/delivery/DeliveryManPool.h"
#include "world/delivery/DeliveryManPresenter.h"
#include "world/lift/PorterPresenter.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/LineViews.h"
#include "world/lines/UnlockNextCatwalkPresenter.h"
#include "world/managers/ManagerPresenter.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf {

// Copies the struct of pointers, so changing the caller's Views afterwards has no effect here; the
// views themselves must outlive this object.
WorldTutorialTargets::WorldTutorialTargets(Views views) : _v(views) {
    // Room for sixteen lines up front saves the early reallocations; the vector still grows past
    // that.
    _lineReminders.reserve(16);
}

CatwalkPresenter* WorldTutorialTargets::LineView(int line) const {
    return _v.lines != nullptr ? _v.lines->Find(line) : nullptr;
}

// The range check comes before the cast: an index of -1 would otherwise become a huge size_t. With
// three men, 0 to 2 are valid and 3 gives null; without a pool the result is always null.
DeliveryManPresenter* WorldTutorialTargets::Man(int index) const {
    if (_v.men == nullptr || index < 0 || index >= DeliveryManCount()) return nullptr;
    return _v.men->Views()[static_cast<std::size_t>(index)];
}

// Both spots belong to the warehouse view, so without it there is none. A target that is not a
// manager also gives null, which makes SetPriceShown ignore it.
ManagerPresenter* WorldTutorialTargets::Spot(TutorialTarget manager) const {
    if (_v.warehouse == nullptr) return nullptr;
    if (manager == TutorialTarget::liftManager) return &_v.warehouse->LiftManager();
    if (manager == TutorialTarget::shopManager) return &_v.warehouse->ShopManager();
    return nullptr;
}

// The switch names each target and has no default, so a compiler with switch warnings on can point
// out a newly added one. `index` counts for the line targets and the delivery man; the lift and
// the managers ignore it.
Node* WorldTutorialTargets::Find(TutorialTarget target, int index) const {
    switch (target) {
        case TutorialTarget::unlockSign: {
            CatwalkPresenter* line = LineView(index);
            return line != nullptr && line->IsUnlockSignShown() ? &line->UnlockSign().GetNode() : nullptr;
        }
        case TutorialTarget::lineWorker: {
            CatwalkPresenter* line = LineView(index);
            return line != nullptr ? &line->Worker().GetNode() : nullptr;
        }
        case TutorialTarget::lineUpgradeButton: {
            CatwalkPresenter* line = LineView(index);
            return line != nullptr ? &line->UpgradeButton() : nullptr;
        }
        case TutorialTarget::lift:
            return _v.lift != nullptr ? &_v.lift->Root() : nullptr;
        case TutorialTarget::deliveryMan: {
            DeliveryManPresenter* man = Man(index);
            return man != nullptr ? &man->GetNode() : nullptr;
        }
        case TutorialTarget::liftManager:
        case TutorialTarget::shopManager: {
            ManagerPresenter* spot = Spot(target);
            return spot != nullptr ? &spot->GetNode() : nullptr;
        }
    }
    return nullptr;
}

// Only the lift and a delivery man take `onDone`. For a line worker, for the targets under default
// and for a missing view it is dropped without being called, so a caller must not wait for it
// there.
void WorldTutorialTargets::Tap(TutorialTarget target, int index, std::function<void()> onDone) {
    switch (target) {
        case TutorialTarget::lineWorker:
            if (CatwalkPresenter* line = LineView(index)) line->HandleModelClicked();
            break;
        case TutorialTarget::lift:
            if (_v.lift != nullptr) _v.lift->HandleClick(std::move(onDone));
            break;
        case TutorialTarget::deliveryMan:
            if (DeliveryManPresenter* man = Man(index)) man->HandleClick(std::move(onDone));
            break;
        default:
            break;
    }
}

void WorldTutorialTargets::SetShown(TutorialPiece piece, bool shown) {
    switch (piece) {
        case TutorialPiece::warehouseTab:
            if (_v.warehouse != nullptr) _v.warehouse->ShopButton().SetActive(shown);
            break;
        case TutorialPiece::liftTab:
            if (_v.warehouse != nullptr) _v.warehouse->ElevatorButton().SetActive(shown);
            break;
        case TutorialPiece::stockPanel:
            if (_v.warehouse != nullptr) _v.warehouse->StockPanel().SetActive(shown);
            break;
        case TutorialPiece::lift:
            // The lift's view takes the opposite flag, hence the negation.
            if (_v.lift != nullptr) _v.lift->SetHidden(!shown);
            break;
        case TutorialPiece::deliveryMen:
            // Switches the men the pool lists at the time of this call.
            if (_v.men != nullptr)
                for (DeliveryManPresenter* man : _v.men->Views()) man->GetNode().SetActive(shown);
            break;
        case TutorialPiece::lineManager:
            if (CatwalkPresenter* line = LineView(0)) line->Manager().GetNode().SetActive(shown);
            break;
        case TutorialPiece::liftManager:
            if (ManagerPresenter* spot = Spot(TutorialTarget::liftManager)) spot->GetNode().SetActive(shown);
            break;
        case TutorialPiece::shopManager:
            if (ManagerPresenter* spot = Spot(TutorialTarget::shopManager)) spot->GetNode().SetActive(shown);
            break;
    }
}

void WorldTutorialTargets::SetPriceShown(TutorialTarget manager, bool shown) {
    if (ManagerPresenter* spot = Spot(manager)) spot->SetPriceTagShown(shown);
}

// Finds the view's reminder by its address, with a linear search, and makes one only when `create`
// is set. Entries are not removed, so a view and its reminder node have to last as long as this
// object uses them.
Node* WorldTutorialTargets::LineReminder(CatwalkPresenter& view, bool create) {
    for (const Reminder& r : _lineReminders)
        if (r.view == &view) return r.node;
    if (!create) return nullptr;
    // Over the worker's head, drawn above the line.
    Node& node =
        TransportArt::AddSprite(view.GetNode(), "TutorReminder", TransportArt::kReminder, {0.6f, 0.7f}, {-4.95f, 0.0f});
    node.SetSorting(0, 8);
    // Starts switched off, so that SetReminderShown sees a difference and switches it on itself.
    node.SetActive(false);
    _lineReminders.push_back({&view, &node});
    return &node;
}

void WorldTutorialTargets::SetReminderShown(TutorialTarget target, int index, bool shown, float shownFor) {
    switch (target) {
        case TutorialTarget::lineWorker: {
            CatwalkPresenter* line = LineView(index);
            // `shown` doubles as `create`: hiding a reminder that was never shown builds no sprite
            // and returns just below.
            Node* node = line != nullptr ? LineReminder(*line, shown) : nullptr;
            if (node == nullptr) return;
            if (node->ActiveSelf() != shown) node->SetActive(shown);
            // The position is set from the fixed base height 0.2 each time, not added to the last
            // one, so the bob can't drift. A shownFor of 0.5 gives the phase 3.0; the lift and the
            // delivery men get no such time.
            if (shown) node->SetLocalPosition(-4.95f, 0.2f + Motion::Bob(0.12f, shownFor * 6.0f));
            break;
        }
        case TutorialTarget::lift:
            if (_v.lift != nullptr) _v.lift->SetReminderShown(shown);
            break;
        case TutorialTarget::deliveryMan:
            if (DeliveryManPresenter* man = Man(index)) man->SetReminderShown(shown);
            break;
        default:
            break;
    }
}

// Each carrier has one such slot, so a new callback replaces the one before. The callback must not
// be empty, because the wrapper calls it without a test and an empty std::function throws. If the
// view is missing, the callback is dropped.
void WorldTutorialTargets::OnCameToRest(TutorialTarget carrier, int index, std::function<void()> callback) {
    if (carrier == TutorialTarget::lift && _v.lift != nullptr)
        _v.lift->onCameToRest = [callback = std::move(callback)](PorterPresenter&) { callback(); };
    else if (carrier == TutorialTarget::deliveryMan) {
        if (DeliveryManPresenter* man = Man(index))
            man->onCameToRest = [callback = std::move(callback)](DeliveryManPresenter&) { callback(); };
    }
}

const IMinerGenerator* WorldTutorialTargets::Line(int line) const {
    const CatwalkPresenter* view = LineView(line);
    return view != nullptr ? view->Generator() : nullptr;
}

// Zero without a pool, which also makes Man turn down each index.
int WorldTutorialTargets::DeliveryManCount() const {
    return _v.men != nullptr ? static_cast<int>(_v.men->Views().size()) : 0;
}

// Goes from the view to its headless part and on to the porter, and stops with null if the view or
// the headless part is missing.
const Porter* WorldTutorialTargets::DeliveryManCarrier(int index) const {
    const DeliveryManPresenter* man = Man(index);
    return man != nullptr && man->Headless() != nullptr ? man->Headless()->GetPorter() : nullptr;
}

}  // namespace rf
