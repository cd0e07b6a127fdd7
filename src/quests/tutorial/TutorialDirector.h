#pragma once

#include <functional>
#include <vector>

#include "engine/Reactive.h"
#include "engine/scene/Vec3.h"
#include "progress/TutorialSteps.h"
#include "quests/tutorial/ArrowPosition.h"

namespace rf {

class CatwalkPresenter;
class CatwalkUnlockPopup;
class CatwalkUpgradePopup;
class DeliveryManPool;
class DeliveryManPresenter;
class DeliveryPresenter;
class DeliverySystem;
class DragCamera;
class LineViews;
class ManagerPopupPresenter;
class ManagerPresenter;
class MinerSystem;
class NavigationSystem;
class Node;
class PlayerData;
class PorterPresenter;
class Scene;
class TutorScreenController;
class TutorialProgress;

// The guided first minutes, step by step: it listens to the shared tutorial
// step, points the overlay's arrow at the one object the player may tap
// next, runs that object's part (a line cycle, a lift or a delivery trip, a
// purchase in a popup) and moves the step on when the part is done. It also
// hides the warehouse's pieces until their step, starts the manager steps of
// the free phase once their price is reached, and shows the reminders that
// invite a tap on an idle line, lift or delivery man.
//
// The views are reached through their public parts and hooks; every one of
// them may be missing (a test scene), and the steps that need it wait.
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
        NavigationSystem* navigation = nullptr;
        DragCamera* drag = nullptr;
        LineViews* lines = nullptr;
        PorterPresenter* lift = nullptr;
        DeliveryPresenter* warehouse = nullptr;
        DeliveryManPool* men = nullptr;
        CatwalkUnlockPopup* unlockPopup = nullptr;
        CatwalkUpgradePopup* linePopup = nullptr;
        ManagerPopupPresenter* managerPopup = nullptr;
    };

    // A reminder shows this long after its object came to rest.
    static constexpr float kReminderDelay = 1.0f;
    // Canvas units between a highlighted object's edge and the arrow's box.
    static constexpr float kArrowGap = 4.0f;

    explicit TutorialDirector(Views views);
    ~TutorialDirector();
    TutorialDirector(const TutorialDirector&) = delete;
    TutorialDirector& operator=(const TutorialDirector&) = delete;

    // Once a frame, after the other views.
    void Update(float deltaSeconds);

    // The object the open highlight points at, or null.
    Node* HighlightTarget() const;
    // Guided taps of line 0 counted so far (three lead to the lift).
    int TutorActiveCounter() const;

private:
    // What the chain waits for after a guided tap.
    enum class Wait { None, LineCycle, Unlock };
    struct LineReminder {
        CatwalkPresenter* view = nullptr;
        Node* node = nullptr;
        float idle = 0.0f;
    };
    struct RestReminder {
        bool armed = false;
        float timer = 0.0f;
    };

    void OnStep(int step);
    void Highlight(Node& target, ArrowPosition side, std::function<void()> reaction);
    Vec3 ArrowPoint(const Node& target, ArrowPosition side) const;
    ArrowPosition SideThatFits(const Node& target, ArrowPosition side) const;
    void FollowHighlight();
    void RecoverLostTarget(float deltaSeconds);
    void ShowIfOffScreen(const Node& target);

    // The steps' parts.
    void HighlightUnlockSign();
    void HighlightLineStart(std::function<void()> onCycleEnd);
    void HighlightLift(std::function<void()> onFinish);
    void HighlightFirstDeliveryMan(std::function<void()> onFinish);
    void HighlightManager(bool shop);
    void HideWarehousePieces();
    void SetDeliveryMenShown(bool shown);
    void HookPopups();

    void UpdateCashWait();
    Node* NextTapWhileEarning(ArrowPosition& side) const;
    void UpdateLineReminders(float deltaSeconds);
    void UpdateRestReminders(float deltaSeconds);
    void CheckLiftReminder();
    void CheckManReminder(DeliveryManPresenter& man);

    CatwalkPresenter* LineZeroView() const;
    DeliveryManPresenter* FirstDeliveryMan() const;
    Node& ProxyFor(Node& owner);
    void DropProxies();
    bool TutorialRuns() const;
    TutorialProgress& Progress() const;

    Views _v;
    Subscription _step;
    bool _initialStepSeen = false;
    int _currentStep = 0;
    bool _menHidden = false;

    // Step 1 highlights the sign one frame later, once line 0's view shows it.
    bool _pendingUnlockHighlight = false;
    Wait _wait = Wait::None;
    bool _sawRunning = false;
    float _waitTime = 0.0f;
    std::function<void()> _onLineCycleEnd;
    bool _spotsChecked = false;

    // The open highlight: its target and side, followed every frame.
    Node* _target = nullptr;
    ArrowPosition _side = ArrowPosition::top;
    float _targetGone = 0.0f;
    float _hireStalled = 0.0f;
    bool _lastManagerShop = true;
    // Tap stand-ins over world objects whose own tap would drop the
    // tutorial's callback: the reaction does the tap itself.
    std::vector<Node*> _proxies;

    // While a manager step waits for the cash: his spot with its price, and
    // the arrow that only points at what earns it.
    ManagerPresenter* _pricedSpot = nullptr;
    Node* _hintTarget = nullptr;
    ArrowPosition _hintWanted = ArrowPosition::right;
    ArrowPosition _hintSide = ArrowPosition::right;

    std::vector<LineReminder> _lineReminders;
    RestReminder _liftRest;
    std::vector<RestReminder> _menRest;
    std::size_t _hookedMen = 0;
};

}  // namespace rf
