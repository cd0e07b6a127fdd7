/*
 * Declares the implementation of TutorialTargets that works on pointers to the line, lift,
 * warehouse and delivery men views, together with its private lookups and its list of line
 * reminders.
 */
#pragma once

#include <vector>

#include "world/tutorial/TutorialTargets.h"

namespace rf {

class CatwalkPresenter;
class DeliveryManPool;
class DeliveryManPresenter;
class DeliveryPresenter;
class LineViews;
class ManagerPresenter;
class PorterPresenter;

// The tutorial's targets in the main scene's world views.
class WorldTutorialTargets final : public TutorialTargets {
public:
    // Borrowed pointers; one left null makes the targets that depend on it count as missing.
    struct Views {
        LineViews* lines = nullptr;
        PorterPresenter* lift = nullptr;
        DeliveryPresenter* warehouse = nullptr;
        DeliveryManPool* men = nullptr;
    };

    explicit WorldTutorialTargets(Views views);

    Node* Find(TutorialTarget target, int index = 0) const override;
    void Tap(TutorialTarget target, int index, std::function<void()> onDone) override;
    void SetShown(TutorialPiece piece, bool shown) override;
    void SetPriceShown(TutorialTarget manager, bool shown) override;
    void SetReminderShown(TutorialTarget target, int index, bool shown, float shownFor) override;
    void OnCameToRest(TutorialTarget carrier, int index, std::function<void()> callback) override;
    const IMinerGenerator* Line(int line) const override;
    int DeliveryManCount() const override;
    const Porter* DeliveryManCarrier(int index) const override;

private:
    CatwalkPresenter* LineView(int line) const;
    DeliveryManPresenter* Man(int index) const;
    ManagerPresenter* Spot(TutorialTarget manager) const;
    // Line views come from a pool: a reminder stays with its view.
    Node* LineReminder(CatwalkPresenter& view, bool create);

    // Ties a reminder sprite to the line view it hangs under. The view's address is the key of the
    // search, so there is at most one entry for a view.
    struct Reminder {
        CatwalkPresenter* view;
        Node* node;
    };
    // Set by the constructor and not changed afterwards.
    Views _v;
    std::vector<Reminder> _lineReminders;
};

}  // namespace rf
