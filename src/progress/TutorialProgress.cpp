/*
 * Moves the guided tutorial from step to step as gameplay reports arrive, writing progress signals
 * into the game state and the phase and finish flag into the preferences. Most reports check the
 * current step first, so one that comes out of turn changes nothing. The first round runs line,
 * lift, delivery and upgrade; the second repeats line, lift and delivery until the cash covers the
 * delivery manager. Once the stored phase is non-zero, the per-frame update offers the remaining
 * manager steps by price. A collect signal held back in the second round is retried by that same
 * update.
 */
#include "progress/TutorialProgress.h"

#include "engine/PreferenceStore.h"
#include "progress/QuestChain.h"
#include "progress/QuestTracker.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "state/PrefsHelper.h"
#include "state/QuestState.h"

namespace rf {

TutorialProgress::TutorialProgress(PlayerData& playerData, QuestTracker& quests)
    : _playerData(playerData), _quests(quests) {}

bool TutorialProgress::IsFinished() {
    return PrefsHelper::IsTutorFinished();
}

int TutorialProgress::Phase() {
    return PrefsHelper::GetTutorPhase();
}

// Both keys go together: a finish flag left behind would keep NextManagerOffer empty and make
// LineManagerHired return at once.
void TutorialProgress::ForgetStored() {
    PreferenceStore* prefs = PrefsHelper::Store();
    if (prefs == nullptr) return;
    prefs->DeleteKey("tutor_phase_key");
    prefs->DeleteKey("key_tutor_finished");
    prefs->Save();
}

// Looked up on each call and null while no game is loaded, so callers test it before use.
GameState* TutorialProgress::State() const {
    return _playerData.GetCurrentState();
}

// Showing a manager step marks it as seen, whoever asked for it, and NextManagerOffer does not
// offer a seen step again. The forced notification matters for activate_first_line_3x, which is
// set repeatedly with the same value.
void TutorialProgress::SetStep(TutorialSteps step) {
    if (step == TutorialSteps::show_shop_manager_arrow) _seenShopManagerStep = true;
    if (step == TutorialSteps::show_warehouse_manager_arrow) _seenLiftManagerStep = true;
    _step.SetValueAndForceNotify(static_cast<int>(step));
}

// With a non-zero stored phase nothing happens here and the step stays as it is; the free phase
// then works from Update.
void TutorialProgress::Begin() {
    const GameState* state = State();
    const bool firstLineBought =
        state && state->catwalkStates && !state->catwalkStates->empty() && (*state->catwalkStates)[0]->is_active;
    const int phase = Phase();
    if (firstLineBought && phase == 0) {
        // A returning player whose tutorial preference was lost.
        PrefsHelper::SaveTutorPhaseFinished(1);
    } else if (phase == 0) {
        SetStep(TutorialSteps::unlock_first_line);
        AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::started_tutorial));
    }
}

// Clears what belongs to the running session; the stored phase and finish flag stay.
void TutorialProgress::Reset() {
    _guidedLineCycles = 0;
    _pendingCollectSignal = false;
    _step.SetValue(0);
}

void TutorialProgress::FirstLineBought() {
    if (!IsAt(TutorialSteps::unlock_first_line)) return;
    const QuestState* quest = _quests.CurrentQuest();
    // A first quest that is already current is left alone rather than stored again.
    if (quest == nullptr || quest->questType != QuestType::produce_rolls_3x) _quests.StartFirstQuest();
    _guidedLineCycles = 0;
    SetStep(TutorialSteps::activate_first_line_3x);
}

// In the first round, cycles 1 and 2 announce activate_first_line_3x again and cycle 3 moves to
// activate_elevator. In the second round a single cycle is enough.
void TutorialProgress::GuidedLineCycleEnded() {
    if (IsAt(TutorialSteps::activate_first_line_3x)) {
        ++_guidedLineCycles;
        // Assigned rather than incremented, so the state's counter matches the guided count even
        // if it held something else before.
        if (GameState* state = State()) state->firstLineRollCounter = _guidedLineCycles;
        // Each guided start is its own step, announced again.
        SetStep(_guidedLineCycles < kGuidedLineCycles ? TutorialSteps::activate_first_line_3x
                                                      : TutorialSteps::activate_elevator);
    } else if (IsAt(TutorialSteps::activate_first_line_v2)) {
        SetStep(TutorialSteps::activate_elevator_v2);
    }
}

void TutorialProgress::GuidedLiftTripEnded() {
    if (IsAt(TutorialSteps::activate_elevator)) {
        if (GameState* state = State()) state->firstElevatorDelivered = 1;
        SetStep(TutorialSteps::activate_courier);
    } else if (IsAt(TutorialSteps::activate_elevator_v2)) {
        SetStep(TutorialSteps::activate_courier_v2);
    }
}

// The first round records its signal and leads to the upgrade button. The second needs a loaded
// game, because its next step depends on the cash.
void TutorialProgress::GuidedDeliveryEnded() {
    GameState* state = State();
    if (IsAt(TutorialSteps::activate_courier)) {
        if (state != nullptr) state->firstCuriersRollDelivered = 1;
        SetStep(TutorialSteps::show_upgradebutton_arrow);
        return;
    }
    if (!IsAt(TutorialSteps::activate_courier_v2) || state == nullptr) return;
    // The quest "Collect 100 Cash" reads the cash when this signal is raised;
    // raised while the cash is short it would never complete, so it waits.
    _pendingCollectSignal = true;
    // Tried at once; if the conditions are not met yet, the flag stays set and Update tries again
    // each frame.
    RaiseCollectSignal();
    // The delivery manager is shown only once he can be paid: until then the
    // player is led through one more round of line, lift and delivery.
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (settings != nullptr && state->Money() >= settings->shopManagerPrice) {
        SetStep(TutorialSteps::show_shop_manager_arrow);
    } else {
        SetStep(TutorialSteps::activate_first_line_v2);
    }
}

void TutorialProgress::GuidedLineUpgradeBought() {
    if (!IsAt(TutorialSteps::show_upgradebutton_arrow)) return;
    if (GameState* state = State()) state->firstLineUpgraded = 1;
    SetStep(TutorialSteps::show_close_upgrade_popup_arrow);
}

void TutorialProgress::UpgradePopupClosed() {
    if (IsAt(TutorialSteps::show_close_upgrade_popup_arrow)) SetStep(TutorialSteps::activate_first_line_v2);
}

// Prices come from the current settings, and steps other than the two manager arrows give false,
// including the hire button step that follows a tap.
bool TutorialProgress::SpotOfferAffordable() const {
    const GameState* state = State();
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (state == nullptr || settings == nullptr) return false;
    if (IsAt(TutorialSteps::show_shop_manager_arrow)) return state->Money() >= settings->shopManagerPrice;
    if (IsAt(TutorialSteps::show_warehouse_manager_arrow)) return state->Money() >= settings->warehouseManagerPrice;
    return false;
}

// Both arrows lead to the same hire step, which no longer tells which manager was meant; the
// caller reports that by choosing between the two hire methods below.
void TutorialProgress::ManagerSpotTapped() {
    if (IsAt(TutorialSteps::show_shop_manager_arrow) || IsAt(TutorialSteps::show_warehouse_manager_arrow))
        SetStep(TutorialSteps::show_hire_button_arrow);
}

void TutorialProgress::ShopManagerHiredInTutorial() {
    // The phase is stored before the step is announced, so a listener that reads Phase() during
    // the notification finds the guided phase over.
    PrefsHelper::SaveTutorPhaseFinished(1);
    SetStep(TutorialSteps::hard_firstpart_finish);
    if (GameState* state = State()) state->shopManagerHired = 1;
}

void TutorialProgress::LiftManagerHiredInTutorial() {
    if (GameState* state = State()) state->liftManagerHired = 1;
    PrefsHelper::SaveTutorPhaseFinished(2);
    SetStep(TutorialSteps::unlock_catwalk_manager);
}

// Can end the tutorial from any step, since only the finish flag is checked. Once that flag is
// stored, later hires return early and the finish event is not sent again.
void TutorialProgress::LineManagerHired() {
    if (IsFinished()) return;
    if (GameState* state = State()) state->lineManagerHired = 1;
    PrefsHelper::SaveTutorFinished();
    SetStep(TutorialSteps::tutorial_finished);
    AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::finished_tutorial));
}

// Limited to a finished tutorial because GuidedLineCycleEnded writes the same counter while the
// tutorial runs; counting in both places would mix the two.
void TutorialProgress::FirstLineCycleEnded() {
    GameState* state = State();
    if (!IsFinished() || state == nullptr || !state->questState ||
        state->questState->questType != QuestType::produce_rolls_3x)
        return;
    ++state->firstLineRollCounter;
}

void TutorialProgress::Update() {
    if (State() == nullptr) return;
    RaiseCollectSignal();
    CheckFreePhaseTriggers();
}

// Dereferences the state without a test, so callers must have checked it, as Update and
// GuidedDeliveryEnded do.
void TutorialProgress::RaiseCollectSignal() {
    if (!_pendingCollectSignal) return;
    GameState& state = *State();
    // The cash the collect quest ("Collect 100 Cash") counts towards.
    const int32_t target = _quests.TargetFor(QuestType::collect_coins_100x);
    // A target of 0 means the settings are not available yet, so the signal keeps waiting instead
    // of passing with any amount of cash.
    if (target <= 0 || QuestChain::LNtoInt(state.Money()) < target) return;
    // The signal counts only once its quest is the current one.
    if (state.questState && state.questState->questType < QuestType::collect_coins_100x &&
        state.questState->questType != QuestType::undefined)
        return;
    _pendingCollectSignal = false;
    state.secondCuriersRollDelivered = 1;
}

// Picks the next offer without looking at the cash, which the two callers below compare in
// opposite directions. The delivery manager comes first; the lift manager follows only when the
// first delivery man is automatic. Between showing the delivery manager's step and hiring him,
// neither condition holds and the result is empty.
TutorialProgress::ManagerOffer TutorialProgress::NextManagerOffer() const {
    if (IsFinished() || Phase() == 0) return {};
    const GameState* state = State();
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (state == nullptr || settings == nullptr || !state->porterState || !state->deliveryManStates ||
        state->deliveryManStates->empty())
        return {};
    const bool menAuto = state->deliveryManStates->front()->is_auto;
    if (!_seenShopManagerStep && !menAuto) return {TutorialSteps::show_shop_manager_arrow, settings->shopManagerPrice};
    if (!_seenLiftManagerStep && menAuto && !state->porterState->is_auto)
        return {TutorialSteps::show_warehouse_manager_arrow, settings->warehouseManagerPrice};
    return {};
}

TutorialProgress::ManagerOffer TutorialProgress::WaitingForCash() const {
    ManagerOffer offer = NextManagerOffer();
    // Reading the money is possible here because a step other than none implies that
    // NextManagerOffer found a state.
    if (offer.step == TutorialSteps::none || State()->Money() >= offer.price) return {};
    return offer;
}

// Runs every frame, yet announces an offer once: SetStep marks it as seen, so the next call gets
// no such offer.
void TutorialProgress::CheckFreePhaseTriggers() {
    const ManagerOffer offer = NextManagerOffer();
    if (offer.step == TutorialSteps::none) return;
    const GameState& state = *State();
    if (state.Money() < offer.price) return;
    // The delivery manager comes once the warehouse holds something to carry.
    if (offer.step == TutorialSteps::show_shop_manager_arrow &&
        (state.DeliveryState == nullptr || state.DeliveryState->Money().coefficient == 0.0))
        return;
    SetStep(offer.step);
}

}  // namespace rf
