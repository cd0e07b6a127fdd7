#pragma once

#include <memory>

#include "engine/Reactive.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorialContext.h"

namespace rf {

class CashWaitHint;
class CatwalkUnlockPopup;
class CatwalkUpgradePopup;
class DragCamera;
class ManagerPopupPresenter;
class TutorialReminders;
class TutorialStepTable;

// The guided first minutes: it follows the shared tutorial step and hands
// each step to its state (TutorialStepTable), which points the overlay's
// arrow at the one object the player may tap next and runs that object's
// part. Around the steps it keeps the free phase's price hint and reminders.
//
// The world is reached through its targets; the popups through their
// tutorial hooks. Any of them may be missing (a test scene), and the steps
// that need it wait.
class TutorialDirector {
public:
    struct Views {
        // The tutorial's progress: the step it follows and the acts it
        // reports.
        TutorialProgress& progress;
        PlayerData& data;
        const MinerSystem& lineSystem;
        DeliverySystem& delivery;
        Scene& scene;
        TutorScreenController& tutor;
        TutorialTargets& targets;
        NavigationSystem* navigation = nullptr;
        DragCamera* drag = nullptr;
        CatwalkUnlockPopup* unlockPopup = nullptr;
        CatwalkUpgradePopup* linePopup = nullptr;
        ManagerPopupPresenter* managerPopup = nullptr;
    };

    explicit TutorialDirector(Views views);
    ~TutorialDirector();
    TutorialDirector(const TutorialDirector&) = delete;
    TutorialDirector& operator=(const TutorialDirector&) = delete;

    // Once a frame, after the other views.
    void Update(float deltaSeconds);

    // A line of a step without a highlight of its own stays this long.
    static constexpr float kFreeLineSeconds = 10.0f;

private:
    void OnStep(int step);
    void ShowStepLine(int step);
    // Keeps the line clear of what the arrow points at.
    void PlaceLine(float deltaSeconds);
    // A loaded game enters no step: its pieces are shown as its steps so far
    // left them. Until their steps, the transport managers stay out of sight
    // unless already hired.
    void ShowLoadedPiecesOnce();

    TutorHighlighter _highlighter;
    TutorialContext _context;
    std::unique_ptr<TutorialReminders> _reminders;
    std::unique_ptr<CashWaitHint> _cashWait;
    std::unique_ptr<TutorialStepTable> _table;
    Subscription _step;
    bool _initialStepSeen = false;
    bool _spotsChecked = false;
    // Seconds a line stays up; negative: for as long as its step runs.
    float _lineLeft = -1.0f;
};

}  // namespace rf
