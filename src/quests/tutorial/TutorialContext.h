#pragma once

namespace rf {

class DeliverySystem;
class MinerGenerator;
class MinerSystem;
class NavigationSystem;
class PlayerData;
class TutorHighlighter;
class TutorScreenController;
class TutorialProgress;
class TutorialTargets;

// What the tutorial's steps share: the simulation parts they read, the
// overlay, the world's targets and the step being followed.
class TutorialContext {
public:
    TutorialContext(TutorialProgress& progress_, PlayerData& data_, const MinerSystem& lineSystem_,
                    DeliverySystem& delivery_, TutorScreenController& tutor_, TutorialTargets& targets_,
                    TutorHighlighter& highlighter_, NavigationSystem* navigation_)
        : progress(progress_),
          data(data_),
          lineSystem(lineSystem_),
          delivery(delivery_),
          tutor(tutor_),
          targets(targets_),
          highlighter(highlighter_),
          navigation(navigation_) {}

    TutorialProgress& progress;
    PlayerData& data;
    const MinerSystem& lineSystem;
    DeliverySystem& delivery;
    TutorScreenController& tutor;
    TutorialTargets& targets;
    TutorHighlighter& highlighter;
    NavigationSystem* navigation;

    // The step last announced while the views exist (0 before).
    int currentStep = 0;

    static bool TutorialRuns();
    bool PopupOpen() const;
    // Line 0 in the simulation, or null before the lines exist.
    MinerGenerator* LineZero() const;
    // Stock waiting for a carrier: on line 0 for the lift, in the warehouse
    // for the delivery men.
    bool LineZeroHoldsStock() const;
    bool WarehouseHoldsStock() const;
    // The delivery men stay hidden (also those spawned later) until the
    // lift's first trip.
    void SetDeliveryMenShown(bool shown);
    bool DeliveryMenHidden() const { return _menHidden; }

private:
    bool _menHidden = false;
};

}  // namespace rf
