#pragma once

#include <functional>

namespace rf {

class IMinerGenerator;
class Node;
class Porter;

// The world objects the tutorial points at and taps for the player.
enum class TutorialTarget {
    unlockSign,
    lineWorker,
    lineUpgradeButton,
    lift,
    deliveryMan,
    liftManager,
    shopManager,
};

// The pieces of the world the tutorial keeps out of sight until their step.
enum class TutorialPiece {
    warehouseTab,
    liftTab,
    stockPanel,
    lift,
    deliveryMen,
    lineManager,
    liftManager,
    shopManager,
};

// What the world views offer the tutorial: where a target is, its own tap,
// and the hints shown on it. Any view may be missing (a test scene): its
// targets are null and showing or hiding them does nothing.
class TutorialTargets {
public:
    virtual ~TutorialTargets() = default;

    // The target's node, or null while it is not there to be tapped (the
    // unlock sign until line 0's view shows it). `index` picks a line or a
    // delivery man.
    virtual Node* Find(TutorialTarget target, int index = 0) const = 0;
    // The target's own tap; `onDone` runs when a carrier's trip ends.
    virtual void Tap(TutorialTarget target, int index, std::function<void()> onDone) = 0;
    virtual void SetShown(TutorialPiece piece, bool shown) = 0;
    // A manager's spot with his price while his step waits for the cash.
    virtual void SetPriceShown(TutorialTarget manager, bool shown) = 0;
    // The invitation to tap an idle line, the lift or a delivery man;
    // `shownFor` drives a line reminder's bob.
    virtual void SetReminderShown(TutorialTarget target, int index, bool shown, float shownFor) = 0;
    // When the lift or a delivery man comes back to rest.
    virtual void OnCameToRest(TutorialTarget carrier, int index, std::function<void()> callback) = 0;

    // The line shown with id `line`, or null.
    virtual const IMinerGenerator* Line(int line) const = 0;
    virtual int DeliveryManCount() const = 0;
    // The carrier a delivery man's view shows, or null.
    virtual const Porter* DeliveryManCarrier(int index) const = 0;
};

}  // namespace rf
