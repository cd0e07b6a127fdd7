/*
 * Leads the player through the tutorial by turning each progress step into a highlight, and by
 * offering hints and reminders once the guided phase is over. The step subscription calls OnStep,
 * which picks a target; the highlight's reaction starts the action or reports to the progress
 * object, whose next step comes back through the same subscription. Popups join in through hooks
 * that check _currentStep when they are called. Update polls what reports no end by itself (the
 * first purchase, the line's cycle), keeps the arrow on its target and recovers from a target that
 * was lost.
 */
#include "quests/tutorial/TutorialDirector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "control/headless/HeadlessDeliveryViews.h"
#include "engine/scene/Button.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpineAnimation.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorScreenController.h"
#include "screens/NavigationSystem.h"
#include "screens/popups/manager/ManagerPopupPresenter.h"
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/art/TransportArt.h"
#include "world/camera/DragCamera.h"
#include "world/delivery/DeliveryManPool.h"
#include "world/delivery/DeliveryManPresenter.h"
#include "world/lift/PorterPresenter.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/LineViews.h"
#include "world/lines/UnlockNextCatwalkPresenter.h"
#include "world/managers/ManagerPresenter.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf {

namespace {

constexpr int Step(TutorialSteps s) {
    return static_cast<int>(s);
}

// Steps of the guided phase: the overlay blocks everything but the target.
bool IsGuided(int step) {
    switch (static_cast<TutorialSteps>(step)) {
        case TutorialSteps::unlock_first_line:
        case TutorialSteps::activate_first_line_3x:
        case TutorialSteps::activate_elevator:
        case TutorialSteps::activate_courier:
        case TutorialSteps::show_upgradebutton_arrow:
        case TutorialSteps::show_close_upgrade_popup_arrow:
        case TutorialSteps::activate_first_line_v2:
        case TutorialSteps::activate_elevator_v2:
        case TutorialSteps::activate_courier_v2:
        case TutorialSteps::show_shop_manager_arrow:
        case TutorialSteps::show_hire_button_arrow:
        case TutorialSteps::show_warehouse_manager_arrow:
            return true;
        // hard_firstpart_finish, unlock_catwalk_manager and tutorial_finished land here, so OnStep
        // does not switch the hard phase on for them.
        default:
            return false;
    }
}

struct CanvasRect {
    float left, right, bottom, top;
};

// A node's rectangle in canvas units (y up), whatever space it lives in.
CanvasRect RectOf(const Scene& scene, const Node& node) {
    const Affine2 toScreen = scene.NodeToScreen(node);
    const Vec2 min = node.RectMin();
    const Vec2 size = node.Size();
    // Starts inside out, so the first corner replaces all four values.
    CanvasRect r{1e9f, -1e9f, 1e9f, -1e9f};
    // All four corners are needed because the transform may turn the node: at scale 1, a 100 by 40
    // node turned a quarter gives a rectangle 40 wide and 100 high.
    for (const Vec2 corner :
         {min, Vec2{min.x + size.x, min.y}, Vec2{min.x, min.y + size.y}, Vec2{min.x + size.x, min.y + size.y}}) {
        const Vec2 c = scene.ScreenToCanvas(toScreen.Apply(corner));
        r.left = std::min(r.left, c.x);
        r.right = std::max(r.right, c.x);
        r.bottom = std::min(r.bottom, c.y);
        r.top = std::max(r.top, c.y);
    }
    return r;
}

}  // namespace

TutorialDirector::TutorialDirector(Views views) : _v(views) {
    _proxies.reserve(8);
    _lineReminders.reserve(16);
    _menRest.reserve(8);
    HookPopups();
    if (_v.lift != nullptr) {
        // Coming to rest only arms the reminder and restarts its clock; UpdateRestReminders
        // decides when, and whether, it is offered.
        _v.lift->onCameToRest = [this](PorterPresenter&) {
            _liftRest.armed = true;
            _liftRest.timer = 0.0f;
        };
    }
    // The step the controller set before the views existed counts only if it
    // starts a new player's tutorial; anything else is left from a game
    // before this one.
    _step = _v.progress.Step().Subscribe([this](const int& step) {
        if (!_initialStepSeen) {
            // Set before the test, so the filter applies to the first value alone. A value dropped
            // here does not reach _currentStep either.
            _initialStepSeen = true;
            if (step != Step(TutorialSteps::unlock_first_line) || !TutorialRuns()) return;
        }
        OnStep(step);
    });
}

TutorialDirector::~TutorialDirector() {
    // Goes first, so that no step can put up a new highlight while the overlay is being taken
    // down.
    _step.Dispose();
    // The views went before this group; only the overlay is left, and it
    // must not call back into a director that is gone.
    _v.tutor.ShowBlockingOverlay();
    // Has to follow ShowBlockingOverlay, which activates the overlay; passing false deactivates it
    // again. The blocking flag stays set, so a press cannot run the old listener.
    _v.tutor.SetIsHardTutorial(false);
    _v.tutor.HideHint();
}

bool TutorialDirector::TutorialRuns() const {
    return !TutorialProgress::IsFinished();
}

TutorialProgress& TutorialDirector::Progress() const {
    return _v.progress;
}

int TutorialDirector::TutorActiveCounter() const {
    return _v.progress.GuidedLineCyclesDone();
}

Node* TutorialDirector::HighlightTarget() const {
    // _target alone does not tell: closing the overlay without the reaction leaves it set.
    return _v.tutor.IsOpen() ? _target : nullptr;
}

// ---------------------------------------------------------------------------
// The chain

void TutorialDirector::OnStep(int step) {
    // Stored ahead of the early returns, because the popup hooks and Update compare against it.
    _currentStep = step;
    if (step == Step(TutorialSteps::none)) return;
    // tutorial_finished must pass even though TutorialRuns() may already be false, since its case
    // takes the overlay and the lift's reminder down.
    if (step != Step(TutorialSteps::tutorial_finished) && !TutorialRuns()) return;
    // Switched on before the highlight goes up, so that closing the highlight leaves the overlay
    // in place until the next one.
    if (IsGuided(step)) _v.tutor.SetIsHardTutorial(true);
    switch (static_cast<TutorialSteps>(step)) {
        case TutorialSteps::unlock_first_line:
            // The sign may not be showing yet, so the highlight is left to Update, which tries
            // each frame until it succeeds.
            _pendingUnlockHighlight = true;
            HideWarehousePieces();
            break;
        case TutorialSteps::activate_first_line_3x:
            if (CatwalkPresenter* line = LineZeroView()) line->Manager().GetNode().SetActive(false);
            HighlightLineStart([this] { Progress().GuidedLineCycleEnded(); });
            break;
        case TutorialSteps::activate_elevator:
            if (_v.lift != nullptr) _v.lift->SetHidden(false);
            // This callback goes to the lift's HandleClick. The men are shown before the trip is
            // reported, because the report may bring on the delivery step, and the overlay skips a
            // target that is not active.
            HighlightLift([this] {
                if (_v.warehouse != nullptr) _v.warehouse->StockPanel().SetActive(true);
                SetDeliveryMenShown(true);
                Progress().GuidedLiftTripEnded();
            });
            break;
        case TutorialSteps::activate_courier:
            HighlightFirstDeliveryMan([this] { Progress().GuidedDeliveryEnded(); });
            break;
        case TutorialSteps::show_upgradebutton_arrow:
            // The reaction is empty because the overlay clicks the button itself afterwards. From
            // there the hook set on linePopup in HookPopups highlights the popup's own buttons.
            if (CatwalkPresenter* line = LineZeroView()) Highlight(line->UpgradeButton(), ArrowPosition::top, [] {});
            break;
        case TutorialSteps::activate_first_line_v2:
            if (CatwalkPresenter* line = LineZeroView()) line->Manager().GetNode().SetActive(false);
            HighlightLineStart([this] { Progress().GuidedLineCycleEnded(); });
            break;
        case TutorialSteps::activate_elevator_v2:
            // Repeated from activate_elevator, so this step does not depend on that one having
            // run.
            if (_v.lift != nullptr) _v.lift->SetHidden(false);
            HighlightLift([this] {
                if (_v.warehouse != nullptr) _v.warehouse->StockPanel().SetActive(true);
                SetDeliveryMenShown(true);
                Progress().GuidedLiftTripEnded();
            });
            break;
        case TutorialSteps::activate_courier_v2:
            HighlightFirstDeliveryMan([this] { Progress().GuidedDeliveryEnded(); });
            break;
        case TutorialSteps::hard_firstpart_finish:
            // Also takes the overlay down, which opens the rest of the screen to taps.
            // ElevatorButton() stays hidden until unlock_catwalk_manager.
            _v.tutor.SetIsHardTutorial(false);
            if (_v.warehouse != nullptr) {
                _v.warehouse->ShopButton().SetActive(true);
                _v.warehouse->StockPanel().SetActive(true);
            }
            break;
        case TutorialSteps::show_shop_manager_arrow:
            HighlightManager(true);
            break;
        case TutorialSteps::show_warehouse_manager_arrow:
            if (_v.lift != nullptr) _v.lift->SetReminderShown(false);
            HighlightManager(false);
            break;
        case TutorialSteps::unlock_catwalk_manager:
            if (CatwalkPresenter* line = LineZeroView()) line->Manager().GetNode().SetActive(true);
            if (_v.warehouse != nullptr) _v.warehouse->ElevatorButton().SetActive(true);
            // The lift may have come to rest long before this step, with no new onCameToRest to
            // expect, so it is asked directly, without the wait for stock and the delay.
            CheckLiftReminder();
            break;
        case TutorialSteps::tutorial_finished:
            _v.tutor.SetIsHardTutorial(false);
            if (_v.lift != nullptr) _v.lift->SetReminderShown(false);
            break;
        // show_close_upgrade_popup_arrow and show_hire_button_arrow have no case: their targets
        // live in popups, and the hooks from HookPopups highlight them.
        default:
            break;
    }
}

// Does nothing until the sign is shown, and leaves _pendingUnlockHighlight set in that case, so it
// can be called on each frame. Update and RecoverLostTarget call it again when the popup was left
// without a purchase.
void TutorialDirector::HighlightUnlockSign() {
    CatwalkPresenter* line = LineZeroView();
    if (line == nullptr || !line->IsUnlockSignShown()) return;
    _pendingUnlockHighlight = false;
    // The sign opens the unlock popup, whose buy button is highlighted next;
    // the purchase itself moves the chain on.
    Highlight(line->UnlockSign().GetNode(), ArrowPosition::top, [] {});
    // From here Update watches the line's ownership. Restarting the clock gives the player a full
    // second before the sign is pointed at again.
    _wait = Wait::Unlock;
    _waitTime = 0.0f;
}

// HandleModelClicked takes no callback, so the end of the cycle is found by polling: the reaction
// stores onCycleEnd and sets Wait::LineCycle, and Update runs the callback once the line has been
// seen running and then stopped.
void TutorialDirector::HighlightLineStart(std::function<void()> onCycleEnd) {
    CatwalkPresenter* line = LineZeroView();
    if (line == nullptr) return;
    // The worker, whom the player taps to start the line, not the middle of
    // the whole tap area (which lies on the upgrade plate).
    Node& proxy = ProxyFor(line->Worker().GetNode());
    Highlight(proxy, ArrowPosition::top, [this, line, onCycleEnd] {
        DropProxies();
        _wait = Wait::LineCycle;
        // Tells a line that has not started yet from one that has finished; both read as not
        // running.
        _sawRunning = false;
        _waitTime = 0.0f;
        _onLineCycleEnd = onCycleEnd;
        line->HandleModelClicked();
    });
}

// Unlike the line, the lift is handed the callback with the tap, so no wait state is set here.
void TutorialDirector::HighlightLift(std::function<void()> onFinish) {
    if (_v.lift == nullptr) return;
    Node& proxy = ProxyFor(_v.lift->Root());
    // From below: the cabin's load label stands above it.
    Highlight(proxy, ArrowPosition::bottom, [this, onFinish] {
        DropProxies();
        _v.lift->HandleClick(onFinish);
    });
}

// Works like HighlightLift, for the first man in the pool. Without a man there is no highlight,
// and the step stays as it is.
void TutorialDirector::HighlightFirstDeliveryMan(std::function<void()> onFinish) {
    DeliveryManPresenter* man = FirstDeliveryMan();
    if (man == nullptr) return;
    Node& proxy = ProxyFor(man->GetNode());
    // From below: his load label stands over his head.
    Highlight(proxy, ArrowPosition::bottom, [this, man, onFinish] {
        DropProxies();
        man->HandleClick(onFinish);
    });
}

// Points at one of the two manager spots in the warehouse, the shop's for true and the lift's for
// false. The order matters: the spot is activated, any open popup is closed and the camera is sent
// there before the target is measured. FollowHighlight then keeps the arrow on the spot while the
// camera moves.
void TutorialDirector::HighlightManager(bool shop) {
    if (_v.warehouse == nullptr) return;
    // Remembered for RecoverLostTarget, which has to point at the same spot again if the hire
    // popup fails to open or is closed.
    _lastManagerShop = shop;
    ManagerPresenter& spot = shop ? _v.warehouse->ShopManager() : _v.warehouse->LiftManager();
    spot.GetNode().SetActive(true);
    if (_v.navigation != nullptr && _v.navigation->Top() != nullptr) _v.navigation->ForceCloseCurrentScreen();
    ShowIfOffScreen(spot.GetNode());
    // The spot's own tap opens the manager popup after the step has moved
    // on, so the popup highlights its hire button.
    Highlight(spot.GetNode(), ArrowPosition::left, [this] { Progress().ManagerSpotTapped(); });
}

// The pieces come back one at a time: the lift with activate_elevator, the stock panel and the men
// after its trip, ShopButton() with hard_firstpart_finish and ElevatorButton() with
// unlock_catwalk_manager. A manager's spot returns when it is highlighted, priced by
// UpdateCashWait or found already hired.
void TutorialDirector::HideWarehousePieces() {
    if (_v.warehouse != nullptr) {
        _v.warehouse->ShopButton().SetActive(false);
        _v.warehouse->ElevatorButton().SetActive(false);
        _v.warehouse->ShopManager().GetNode().SetActive(false);
        _v.warehouse->LiftManager().GetNode().SetActive(false);
        _v.warehouse->StockPanel().SetActive(false);
    }
    if (_v.lift != nullptr) _v.lift->SetHidden(true);
    SetDeliveryMenShown(false);
}

void TutorialDirector::SetDeliveryMenShown(bool shown) {
    // Kept even when there is no pool, because Update uses it to hide men who are added later.
    _menHidden = !shown;
    if (_v.men == nullptr) return;
    for (DeliveryManPresenter* man : _v.men->Views()) man->GetNode().SetActive(shown);
}

// Installed once from the constructor. Each popup hook that highlights a button tests the step
// when the popup calls it, so the popups can be opened freely at other times.
void TutorialDirector::HookPopups() {
    if (_v.unlockPopup != nullptr) {
        _v.unlockPopup->TutorialHook = [this](Button& actionButton) {
            // Only the first line's purchase is guided; later unlocks keep
            // their popup free.
            if (!TutorialRuns() || _currentStep != Step(TutorialSteps::unlock_first_line)) return;
            Highlight(actionButton.GetNode(), ArrowPosition::top, [] {});
        };
    }
    if (_v.linePopup != nullptr) {
        _v.linePopup->TutorialHook = [this](Button& upgradeButton, Node& cancelButton) {
            // Needs phase 0 as well as the right step, so upgrades bought later open the popup
            // without an arrow.
            if (TutorialProgress::Phase() != 0 || _currentStep != Step(TutorialSteps::show_upgradebutton_arrow)) return;
            Node* cancel = &cancelButton;
            // Beside the buy button and above the close control: the rows'
            // labels, the price and the title keep their words readable.
            Highlight(upgradeButton.GetNode(), ArrowPosition::right, [this, cancel] {
                // On an overlay press this runs before the upgrade button's own click, so the
                // arrow is already on the close control when that click is carried out.
                Progress().GuidedLineUpgradeBought();
                Highlight(*cancel, ArrowPosition::top, [this] { Progress().UpgradePopupClosed(); });
            });
        };
    }
    if (_v.managerPopup != nullptr) {
        ManagerPopupPresenter* popup = _v.managerPopup;
        ManagerPopupPresenter::TutorialHooks hooks;
        // The position passed in is ignored: Highlight measures the button itself and keeps
        // following it.
        hooks.showAreaHighlight = [this, popup](Vec3, Node& hireButton) {
            // Only the offer the tutorial pointed at: any other popup opened
            // while the step is elsewhere stays free.
            if (_currentStep != Step(TutorialSteps::show_hire_button_arrow) || !TutorialRuns()) return;
            Highlight(hireButton, ArrowPosition::bottom, [popup] { popup->OnHighlightedHireTap(); });
        };
        // Lets the popup end the hard phase, which also takes the overlay down.
        hooks.endHardTutorial = [this] { _v.tutor.SetIsHardTutorial(false); };
        popup->SetTutorialHooks(std::move(hooks));
    }
}

// ---------------------------------------------------------------------------
// Highlights

ArrowPosition TutorialDirector::SideThatFits(const Node& target, ArrowPosition side) const {
    // An arrow that would stand past the screen's edge points from the
    // other side (a manager's spot at the column's edge).
    const CanvasRect r = RectOf(_v.scene, target);
    // The gap plus 190 units: 160 for the arrow's box and 30 for its bounce.
    const float reach = kArrowGap + TutorArrow::kBox.x + TutorArrow::kBounce;
    const float halfW = _v.scene.CanvasWidth() * 0.5f;
    const float halfH = _v.scene.CanvasHeight() * 0.5f;
    // Where neither side has the room (a popup across a screen at a large
    // screen scale), the roomier one; the arrow is kept on the screen there.
    const float roomLeft = r.left + halfW;
    const float roomRight = halfW - r.right;
    switch (side) {
        case ArrowPosition::left:
            // Flips only if the other side has more room. On a canvas 1080 wide, a target from
            // -500 to -400 has 40 units on its left and 940 on its right, so with a gap of 0 or
            // more an arrow wanted on the left goes to the right.
            return roomLeft < reach && roomRight > roomLeft ? ArrowPosition::right : side;
        case ArrowPosition::right:
            return roomRight < reach && roomLeft > roomRight ? ArrowPosition::left : side;
        case ArrowPosition::top:
            // With a half height of 960, a target whose top is above 770 minus the gap gets its
            // arrow from below.
            return r.top + reach > halfH ? ArrowPosition::bottom : side;
        case ArrowPosition::bottom:
            return r.bottom - reach < -halfH ? ArrowPosition::top : side;
    }
    return side;
}

// Every highlight of the director goes through here, so _target and _side match what the overlay
// shows. The side is chosen once and then kept while the arrow follows the target.
void TutorialDirector::Highlight(Node& target, ArrowPosition wanted, std::function<void()> reaction) {
    const ArrowPosition side = SideThatFits(target, wanted);
    _target = &target;
    _side = side;
    // Used just for the comparison in the reaction and not dereferenced there, so it may outlive
    // the node.
    Node* const aimed = &target;
    _v.tutor.ShowAreaHighlight("", ArrowPoint(target, side), side, {&target},
                               [this, aimed, reaction = std::move(reaction)] {
                                   // Cleared before the reaction runs, because the reaction may
                                   // call Highlight and set the next target, which must not be
                                   // wiped.
                                   if (_target == aimed) _target = nullptr;
                                   if (reaction) reaction();
                               });
}

Vec3 TutorialDirector::ArrowPoint(const Node& target, ArrowPosition side) const {
    const CanvasRect r = RectOf(_v.scene, target);
    // An arrow above or below a target at the screen's side stays on the
    // screen (at a larger screen scale it is wider than such a target's
    // distance to the side).
    const float halfW = _v.scene.CanvasWidth() * 0.5f;
    // The furthest the arrow's root may stand from the middle with its box still on the screen:
    // 540 - 80 = 460 on a canvas 1080 wide.
    const float edge = halfW - TutorArrow::kBox.x * 0.5f;
    // The range lies over the target and on the screen at once. With an edge of 460, a target from
    // 440 to 540 has its centre at 490 and allows 440 to 460, so the arrow stands at 460.
    const float lo = std::max(-edge, r.left);
    const float hi = std::min(edge, r.right);
    float cx = (r.left + r.right) * 0.5f;
    // A target wholly past the edge gives lo above hi, for which std::clamp is undefined; the
    // plain centre is used then.
    if (lo <= hi) cx = std::clamp(cx, lo, hi);
    const float cy = (r.bottom + r.top) * 0.5f;
    switch (side) {
        case ArrowPosition::top:
            return {cx, r.top + kArrowGap, 0.0f};
        case ArrowPosition::bottom:
            return {cx, r.bottom - kArrowGap, 0.0f};
        case ArrowPosition::left:
            // kSideReach is 80 + 30 + 65 = 175, so on a canvas 1080 wide the root stays at -365 or
            // further right. The case below mirrors this at 365.
            return {std::max(r.left - kArrowGap, -halfW + TutorArrow::kSideReach), cy, 0.0f};
        case ArrowPosition::right:
            return {std::min(r.right + kArrowGap, halfW - TutorArrow::kSideReach), cy, 0.0f};
    }
    return {cx, cy, 0.0f};
}

// The point is worked out anew each frame, but with the stored _side, so a moving target does not
// make the arrow jump from one side to the other.
void TutorialDirector::FollowHighlight() {
    // Targets move (a popup scaling in, the camera gliding): the arrow keeps
    // to them.
    if (_target == nullptr || !_v.tutor.IsOpen()) return;
    _v.tutor.Arrow().Root().SetLocalPosition(ArrowPoint(*_target, _side));
}

// Holds two watchdogs. One restarts a hire step that has no highlight and no popup for over a
// second; the other acts when an open highlight's target has been out of reach for half a second.
// The delays let a popup that is still opening or closing settle.
void TutorialDirector::RecoverLostTarget(float deltaSeconds) {
    // The manager popup refused to open (another popup was still moving):
    // the spot is pointed at again.
    const bool hireStalled = _currentStep == Step(TutorialSteps::show_hire_button_arrow) && !_v.tutor.IsOpen() &&
                             _v.tutor.IsHardTutorial() && (_v.navigation == nullptr || _v.navigation->Top() == nullptr);
    // Counts an unbroken stretch: one frame on which the condition fails sets it back to zero.
    _hireStalled = hireStalled ? _hireStalled + deltaSeconds : 0.0f;
    if (_hireStalled > 1.0f) {
        _hireStalled = 0.0f;
        HighlightManager(_lastManagerShop);
        return;
    }
    // A popup closed some other way (the back key) takes its highlighted
    // button with it, and the overlay would block the game for good.
    // Canvas targets are popup controls: a closed popup only stops taking
    // taps, its nodes stay.
    const bool reachable =
        _target != nullptr && _target->ActiveInHierarchy() &&
        (_v.scene.SpaceOf(*_target) != Space::Canvas || _v.navigation == nullptr || _v.navigation->Top() != nullptr);
    if (_target == nullptr || !_v.tutor.IsOpen() || reachable) {
        _targetGone = 0.0f;
        return;
    }
    _targetGone += deltaSeconds;
    if (_targetGone < 0.5f) return;
    // Reset before recovering, so a new highlight that is also out of reach gets its own half
    // second before the next try.
    _targetGone = 0.0f;
    switch (static_cast<TutorialSteps>(_currentStep)) {
        case TutorialSteps::unlock_first_line:
            HighlightUnlockSign();
            break;
        case TutorialSteps::show_upgradebutton_arrow:
            if (CatwalkPresenter* line = LineZeroView()) Highlight(line->UpgradeButton(), ArrowPosition::top, [] {});
            break;
        case TutorialSteps::show_close_upgrade_popup_arrow:
            // Close() does not run the highlight's reaction, so what the reaction would have done
            // is done here by hand: the target is cleared and the popup reported as closed.
            _target = nullptr;
            _v.tutor.Close();
            Progress().UpgradePopupClosed();
            break;
        case TutorialSteps::show_hire_button_arrow:
            // The hire button went with its popup, so the chain goes back to the spot whose tap
            // opens that popup.
            HighlightManager(_lastManagerShop);
            break;
        default:
            break;
    }
}

void TutorialDirector::ShowIfOffScreen(const Node& target) {
    if (_v.drag == nullptr) return;
    const CanvasRect r = RectOf(_v.scene, target);
    const float halfHeight = _v.scene.CanvasHeight() * 0.5f;
    // Stays put only if the target fits the screen's height completely. With a half height of 960,
    // a target from 900 to 1000 is partly cut off and moves the camera. The horizontal position is
    // not tested.
    if (r.bottom > -halfHeight && r.top < halfHeight) return;
    const Vec3 at = target.WorldPosition();
    _v.drag->MoveToPosition({at.x, at.y, 0.0f});
    // Nothing else may stay blocked: the overlay takes the fingers anyway.
    _v.drag->UnblockFingerInput();
}

Node& TutorialDirector::ProxyFor(Node& owner) {
    for (Node* proxy : _proxies) {
        if (proxy->Parent() == &owner) {
            // DropProxies switched it off after the last highlight.
            proxy->SetActive(true);
            return *proxy;
        }
    }
    // A stand-in over the object without its tap: the highlight's reaction
    // taps the object itself, with the tutorial's callback.
    Node& proxy = owner.CreateChild("TutorTarget");
    proxy.SetSize(owner.Size());
    proxy.SetPivot(owner.Pivot());
    proxy.SetRaycastTarget(true);
    _proxies.push_back(&proxy);
    return proxy;
}

void TutorialDirector::DropProxies() {
    for (Node* proxy : _proxies) proxy->SetActive(false);
}

// ---------------------------------------------------------------------------
// Every frame

void TutorialDirector::Update(float deltaSeconds) {
    // The cash hint and the rest reminders further down use the current state without a test of
    // their own, so nothing may run without one.
    if (_v.data.GetCurrentState() == nullptr) return;

    // Repeated each frame, because men can join the pool after SetDeliveryMenShown(false) went
    // through it.
    if (_menHidden && _v.men != nullptr)
        for (DeliveryManPresenter* man : _v.men->Views()) man->GetNode().SetActive(false);
    if (_v.men != nullptr && _v.men->Views().size() != _hookedMen) {
        // Men added since: their rest reminders.
        const auto& men = _v.men->Views();
        _menRest.resize(men.size());
        // Starts at the first man not hooked yet, so those before him keep their armed state and
        // timers.
        for (std::size_t i = _hookedMen; i < men.size(); ++i) {
            // Captures the index and not a reference, since a later resize of _menRest may move
            // its elements.
            men[i]->onCameToRest = [this, i](DeliveryManPresenter&) {
                _menRest[i].armed = true;
                _menRest[i].timer = 0.0f;
            };
        }
        _hookedMen = men.size();
    }

    if (!_spotsChecked && _v.warehouse != nullptr && _v.delivery.GetMainPorter() != nullptr &&
        !_v.delivery.DeliveryManPorters().empty()) {
        // Waits until the lift's porter and at least one man exist, then runs once, even if the
        // tutorial is already over.
        _spotsChecked = true;
        // Until their steps, the transport managers stay out of sight unless
        // already hired.
        if (TutorialRuns()) {
            const bool liftAuto = _v.delivery.GetMainPorter()->State().is_auto;
            // The first man answers for all of them: the shop's manager spot is shown if he works
            // by himself.
            const bool menAuto = _v.delivery.DeliveryManPorters().front()->State().is_auto;
            _v.warehouse->LiftManager().GetNode().SetActive(liftAuto);
            _v.warehouse->ShopManager().GetNode().SetActive(menAuto);
        }
    }

    // Clears itself inside HighlightUnlockSign once the sign is really highlighted.
    if (_pendingUnlockHighlight) HighlightUnlockSign();

    const auto& generators = _v.lineSystem.GetGenerators();
    MinerGenerator* lineZero = generators.empty() ? nullptr : generators.front().get();
    if (_wait == Wait::Unlock && lineZero != nullptr) {
        _waitTime += deltaSeconds;
        if (lineZero->IsOwned().Value()) {
            _wait = Wait::None;
            // The purchase ends the wait whatever the step is, but it is reported only while the
            // chain still stands at the first unlock.
            if (_currentStep == Step(TutorialSteps::unlock_first_line)) Progress().FirstLineBought();
        } else if (!_v.tutor.IsOpen() && (_v.navigation == nullptr || _v.navigation->Top() == nullptr) &&
                   _waitTime > 1.0f) {
            // The popup was left without buying: point at the sign again.
            HighlightUnlockSign();
        }
    } else if (_wait == Wait::LineCycle && lineZero != nullptr) {
        _waitTime += deltaSeconds;
        const bool running = lineZero->OnChangeActiveState().Value();
        if (running) {
            // The end of the cycle counts only after this, because a line that has just been
            // tapped may not be running yet.
            _sawRunning = true;
        } else if (_sawRunning) {
            _wait = Wait::None;
            // Moved out and cleared before the call, with _wait already reset, so that a callback
            // which leads to a new wait does not find its own state overwritten.
            std::function<void()> onEnd = std::move(_onLineCycleEnd);
            _onLineCycleEnd = nullptr;
            if (onEnd) onEnd();
        } else if (_waitTime > 1.0f) {
            // The tap started nothing: offer it again.
            _wait = Wait::None;
            std::function<void()> onEnd = std::move(_onLineCycleEnd);
            _onLineCycleEnd = nullptr;
            // The same callback is handed on, so the repeated highlight still reports the cycle to
            // the step that asked for it.
            HighlightLineStart(std::move(onEnd));
        }
    }

    // Comes after the waits above, so a highlight they have just put up is placed and checked in
    // the same frame.
    FollowHighlight();
    RecoverLostTarget(deltaSeconds);
    UpdateCashWait();
    UpdateLineReminders(deltaSeconds);
    UpdateRestReminders(deltaSeconds);
}

// ---------------------------------------------------------------------------
// Waiting for the cash

void TutorialDirector::UpdateCashWait() {
    const TutorialProgress::ManagerOffer wait =
        TutorialRuns() && !_v.tutor.IsHardTutorial() ? Progress().WaitingForCash() : TutorialProgress::ManagerOffer{};
    ManagerPresenter* spot = nullptr;
    if (_v.warehouse != nullptr && wait.step == TutorialSteps::show_shop_manager_arrow)
        spot = &_v.warehouse->ShopManager();
    if (_v.warehouse != nullptr && wait.step == TutorialSteps::show_warehouse_manager_arrow)
        spot = &_v.warehouse->LiftManager();
    // The price tag belongs to one spot at a time: when the offer changes or ends, the old spot
    // loses its tag before the new one gets it.
    if (spot != _pricedSpot) {
        if (_pricedSpot != nullptr) _pricedSpot->SetPriceTagShown(false);
        _pricedSpot = spot;
    }
    if (spot != nullptr) {
        spot->GetNode().SetActive(true);
        spot->SetPriceTagShown(true);
    }

    // A popup stands over the world: the arrow would point through it.
    const bool popupOpen = _v.navigation != nullptr && _v.navigation->Top() != nullptr;
    // Starts from the last wanted side, because NextTapWhileEarning writes it only along with a
    // target. A null result therefore does not look like a change of side.
    ArrowPosition side = _hintWanted;
    Node* next = spot != nullptr && !popupOpen ? NextTapWhileEarning(side) : nullptr;
    // The hint is set up again only for a new target or side. Otherwise it just moves, keeping the
    // side that fitted when it appeared.
    if (next != _hintTarget || side != _hintWanted) {
        _hintTarget = next;
        _hintWanted = side;
        if (next == nullptr) {
            _v.tutor.HideHint();
        } else {
            _hintSide = SideThatFits(*next, side);
            _v.tutor.ShowHint(ArrowPoint(*next, _hintSide), _hintSide);
        }
    } else if (next != nullptr) {
        _v.tutor.MoveHint(ArrowPoint(*next, _hintSide));
    }
}

// Returns the next thing worth tapping and sets side to where the arrow should stand, or returns
// null and leaves side alone. Objects that work by themselves or are busy are passed over, so
// there is no hint while everything is under way.
Node* TutorialDirector::NextTapWhileEarning(ArrowPosition& side) const {
    // Along the cash's way: the line's stock to the lift first, then an
    // idle line, then the warehouse's stock to a delivery man.
    const auto& generators = _v.lineSystem.GetGenerators();
    const MinerGenerator* lineZero = generators.empty() ? nullptr : generators.front().get();
    // A zero coefficient is how an empty stock is told here; the same test is used for the
    // warehouse.
    const bool lineStock =
        lineZero != nullptr && lineZero->GetState() != nullptr && lineZero->GetState()->Money().coefficient != 0.0;
    const Porter* lift = _v.delivery.GetMainPorter();
    if (_v.lift != nullptr && lift != nullptr && !lift->State().is_auto && lift->GetStateName() == StateNames::Idle &&
        lineStock) {
        // From below: the cabin's load label stands above it.
        side = ArrowPosition::bottom;
        return &_v.lift->Root();
    }
    CatwalkPresenter* line = LineZeroView();
    if (line != nullptr && lineZero != nullptr && lineZero->IsOwned().Value() && !lineZero->IsAutoMiner() &&
        !lineZero->OnChangeActiveState().Value()) {
        // Beside the worker: his reminder stands over his head.
        side = ArrowPosition::right;
        return &line->Worker().GetNode();
    }
    const DeliveryState* warehouse = _v.data.GetCurrentState()->DeliveryState.get();
    DeliveryManPresenter* man = FirstDeliveryMan();
    // The view may not have its headless part or porter yet; the man is then not offered.
    const Porter* porter = man != nullptr && man->Headless() != nullptr ? man->Headless()->GetPorter() : nullptr;
    if (porter != nullptr && !porter->State().is_auto && porter->GetStateName() == StateNames::Idle &&
        warehouse != nullptr && warehouse->Money().coefficient != 0.0) {
        side = ArrowPosition::bottom;
        return &man->GetNode();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reminders

void TutorialDirector::UpdateLineReminders(float deltaSeconds) {
    if (_v.lines == nullptr) return;
    // Reminders belong to the free phase: the tutorial still runs, its phase is past 0 and the
    // overlay no longer holds the screen.
    const bool offered = TutorialRuns() && TutorialProgress::Phase() != 0 && !_v.tutor.IsHardTutorial();
    const int lineCount = static_cast<int>(_v.lineSystem.GetGenerators().size());
    // With offered false no sprite is created, but the second loop still runs, so reminders
    // already showing are hidden.
    for (int id = 0; id < lineCount && offered; ++id) {
        CatwalkPresenter* view = _v.lines->Find(id);
        // A line without a view is tried again on the next frame.
        if (view == nullptr) continue;
        bool known = false;
        for (const LineReminder& r : _lineReminders) known = known || r.view == view;
        if (known) continue;
        // Over the worker's head, drawn above the line.
        Node& node = TransportArt::AddSprite(view->GetNode(), "TutorReminder", TransportArt::kReminder, {0.6f, 0.7f},
                                             {-4.95f, 0.0f});
        node.SetSorting(0, 8);
        node.SetActive(false);
        _lineReminders.push_back({view, &node, 0.0f});
    }
    for (LineReminder& r : _lineReminders) {
        IMinerGenerator* generator = r.view->Generator();
        const bool idle = offered && generator != nullptr && generator->IsOwned().Value() &&
                          !generator->IsAutoMiner() && !generator->OnChangeActiveState().Value();
        // Any frame on which the line runs, is automated or is not offered sets the clock back to
        // zero, so the full delay has to pass again.
        r.idle = idle ? r.idle + deltaSeconds : 0.0f;
        const bool shown = idle && r.idle >= kReminderDelay;
        if (r.node->ActiveSelf() != shown) r.node->SetActive(shown);
        // The x must match the one the sprite was created with above. The bob follows the line's
        // own idle time (2 seconds give an argument of 12), so lines that stopped at different
        // moments do not move in step.
        if (shown) r.node->SetLocalPosition(-4.95f, 0.2f + Motion::Bob(0.12f, r.idle * 6.0f));
    }
}

void TutorialDirector::UpdateRestReminders(float deltaSeconds) {
    // The lift waits for line 0 to hold stock, a delivery man for the
    // warehouse to; a second later the reminder is offered.
    const auto& generators = _v.lineSystem.GetGenerators();
    const bool lineStock = !generators.empty() && generators.front()->GetState() != nullptr &&
                           generators.front()->GetState()->Money().coefficient != 0.0;
    if (_liftRest.armed) {
        const Porter* lift = _v.delivery.GetMainPorter();
        // Disarmed without a reminder; the next onCameToRest arms it again.
        if (!TutorialRuns() || lift == nullptr || lift->State().is_auto) {
            _liftRest.armed = false;
        } else if (lineStock) {
            // Counts only while the line holds stock. If the stock goes, the timer pauses and
            // later goes on from where it was.
            _liftRest.timer += deltaSeconds;
            if (_liftRest.timer >= kReminderDelay) {
                // One offer for each rest: it is disarmed even if CheckLiftReminder then decides
                // against showing it.
                _liftRest.armed = false;
                CheckLiftReminder();
            }
        }
    }
    if (_v.men == nullptr) return;
    const DeliveryState* warehouse = _v.data.GetCurrentState()->DeliveryState.get();
    const bool warehouseStock = warehouse != nullptr && warehouse->Money().coefficient != 0.0;
    const auto& men = _v.men->Views();
    // Bounded by both lists, since a man without an entry in _menRest has no reminder state to
    // read.
    for (std::size_t i = 0; i < men.size() && i < _menRest.size(); ++i) {
        RestReminder& rest = _menRest[i];
        if (!rest.armed) continue;
        const Porter* porter = men[i]->Headless() != nullptr ? men[i]->Headless()->GetPorter() : nullptr;
        // As for the lift, a man who works by himself or has no porter drops out until his next
        // rest.
        if (!TutorialRuns() || porter == nullptr || porter->State().is_auto) {
            rest.armed = false;
        } else if (warehouseStock) {
            rest.timer += deltaSeconds;
            if (rest.timer >= kReminderDelay) {
                rest.armed = false;
                CheckManReminder(*men[i]);
            }
        }
    }
}

// Asks for the lift's state at this moment, as it may have left since it was armed. It only turns
// the reminder on; OnStep turns it off for the lift manager's highlight and at the end of the
// tutorial.
void TutorialDirector::CheckLiftReminder() {
    const Porter* lift = _v.delivery.GetMainPorter();
    if (_v.lift == nullptr || lift == nullptr) return;
    if (TutorialRuns() && TutorialProgress::Phase() != 0 && lift->GetStateName() == StateNames::Idle &&
        !_v.tutor.IsHardTutorial())
        _v.lift->SetReminderShown(true);
}

// Applies the lift's conditions to this man's own porter; one who has set off again gets no
// reminder.
void TutorialDirector::CheckManReminder(DeliveryManPresenter& man) {
    const Porter* porter = man.Headless() != nullptr ? man.Headless()->GetPorter() : nullptr;
    if (porter == nullptr) return;
    if (TutorialRuns() && TutorialProgress::Phase() != 0 && porter->GetStateName() == StateNames::Idle &&
        !_v.tutor.IsHardTutorial())
        man.SetReminderShown(true);
}

// ---------------------------------------------------------------------------
// Lookups

CatwalkPresenter* TutorialDirector::LineZeroView() const {
    return _v.lines != nullptr ? _v.lines->Find(0) : nullptr;
}

DeliveryManPresenter* TutorialDirector::FirstDeliveryMan() const {
    // An empty pool has to be caught here, because front() on an empty list is undefined.
    if (_v.men == nullptr || _v.men->Views().empty()) return nullptr;
    return _v.men->Views().front();
}

}  // namespace rf
