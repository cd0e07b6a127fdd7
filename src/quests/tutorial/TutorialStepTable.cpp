/*
 * Maps a step number to the object that plays it, to its guided flag and to its line of text. The
 * three lookups go through RowOf over one constant table, and StateOf uses the row's group as the
 * index into _states, which the constructor fills once and the table owns. A number with no row
 * gives null, false and an empty text.
 */
#include "quests/tutorial/TutorialStepTable.h"

#include "quests/tutorial/FreePhaseStep.h"
#include "quests/tutorial/GuidedCarrierStep.h"
#include "quests/tutorial/GuidedLineStep.h"
#include "quests/tutorial/LineUpgradeStep.h"
#include "quests/tutorial/ManagerStep.h"
#include "quests/tutorial/UnlockLineStep.h"

namespace rf {

namespace {

// The values double as indices into _states, so they run on from 0 without gaps and count stays
// last, giving the size 7. A new group also needs a put in the constructor, or StateOf returns
// null for its steps.
enum class Group { unlock, line, lift, delivery, upgrade, manager, free, count };

struct Row {
    TutorialSteps step;
    Group group;
    // The overlay blocks every tap but the target's. The lift manager's
    // step comes in the free phase and only points.
    bool guided;
    Msg text;
};

// RowOf takes the first row that matches, so a second row for the same step would have no effect.
// The order of the rows does not set the order of play.
constexpr Row kRows[] = {
    {TutorialSteps::unlock_first_line, Group::unlock, true, Msg("Buy your first Conveyer:\nits workers make Minions.")},
    {TutorialSteps::activate_first_line_3x, Group::line, true,
     Msg("Tap the worker to make Minions.\nThey wait on the line.")},
    {TutorialSteps::activate_elevator, Group::lift, true,
     Msg("The Elevator brings the Minions\nup to the Warehouse. Tap it.")},
    {TutorialSteps::activate_courier, Group::delivery, true,
     Msg("Delivery men take them from the\nWarehouse to the rocket, for cash.")},
    {TutorialSteps::show_upgradebutton_arrow, Group::upgrade, true,
     Msg("More workers make more Minions:\nupgrade the Conveyer.")},
    {TutorialSteps::show_close_upgrade_popup_arrow, Group::upgrade, true, Msg("Done! Close the upgrade.")},
    {TutorialSteps::activate_first_line_v2, Group::line, true,
     Msg("Start the Conveyer again:\nnow two workers make Minions.")},
    {TutorialSteps::activate_elevator_v2, Group::lift, true, Msg("Send the Elevator for them.")},
    {TutorialSteps::activate_courier_v2, Group::delivery, true, Msg("And a delivery man to the rocket.")},
    {TutorialSteps::hard_firstpart_finish, Group::free, false,
     Msg("Keep all three busy to earn cash:\nthe next manager is on his way.")},
    {TutorialSteps::show_shop_manager_arrow, Group::manager, true,
     Msg("A manager does a job for you,\neven while you are away.")},
    {TutorialSteps::show_hire_button_arrow, Group::manager, true, Msg("Hire him: he works on his own.")},
    {TutorialSteps::show_warehouse_manager_arrow, Group::manager, false,
     Msg("An Elevator manager sends the\nElevator whenever Minions wait.")},
    {TutorialSteps::unlock_catwalk_manager, Group::free, false,
     Msg("A Conveyer manager keeps the line\nrunning. Hire one when you can.")},
    {TutorialSteps::tutorial_finished, Group::free, false, Msg(nullptr)},
};

// Compares as int, so a number outside the enum needs no cast to it and simply finds no row.
const Row* RowOf(int step) {
    for (const Row& row : kRows)
        if (static_cast<int>(row.step) == step) return &row;
    return nullptr;
}

}  // namespace

TutorialStepTable::TutorialStepTable(TutorialContext& context, TutorialReminders& reminders, Popups popups) {
    _states.resize(static_cast<std::size_t>(Group::count));
    const auto put = [&](Group group, std::unique_ptr<TutorialStepState> state) {
        _states[static_cast<std::size_t>(group)] = std::move(state);
    };
    put(Group::unlock, std::make_unique<UnlockLineStep>(context, popups.unlock));
    put(Group::line, std::make_unique<GuidedLineStep>(context));
    // The two carrier groups share a class and differ in their target, but each has its own
    // object, so progress in one does not touch the other.
    put(Group::lift, std::make_unique<GuidedCarrierStep>(context, TutorialTarget::lift));
    put(Group::delivery, std::make_unique<GuidedCarrierStep>(context, TutorialTarget::deliveryMan));
    put(Group::upgrade, std::make_unique<LineUpgradeStep>(context, popups.line));
    put(Group::manager, std::make_unique<ManagerStep>(context, popups.manager));
    put(Group::free, std::make_unique<FreePhaseStep>(context, reminders));
}

// Defined here, where the step classes are complete: the header only forward-declares
// TutorialStepState, and unique_ptr needs the full type to delete it.
TutorialStepTable::~TutorialStepTable() = default;

// activate_elevator and activate_elevator_v2 both carry Group::lift, so they return the same
// object, and what it holds from the first round is still there in the second.
TutorialStepState* TutorialStepTable::StateOf(int step) const {
    const Row* row = RowOf(step);
    return row != nullptr ? _states[static_cast<std::size_t>(row->group)].get() : nullptr;
}

bool TutorialStepTable::IsGuided(int step) {
    const Row* row = RowOf(step);
    return row != nullptr && row->guided;
}

Msg TutorialStepTable::TextOf(int step) {
    const Row* row = RowOf(step);
    return row != nullptr ? row->text : Msg(nullptr);
}

}  // namespace rf
