#include "quests/tutorial/TutorialStepTable.h"

#include "quests/tutorial/FreePhaseStep.h"
#include "quests/tutorial/GuidedCarrierStep.h"
#include "quests/tutorial/GuidedLineStep.h"
#include "quests/tutorial/LineUpgradeStep.h"
#include "quests/tutorial/ManagerStep.h"
#include "quests/tutorial/UnlockLineStep.h"

namespace rf {

namespace {

enum class Group { unlock, line, lift, delivery, upgrade, manager, free, count };

struct Row {
    TutorialSteps step;
    Group group;
    bool guided;
};

constexpr Row kRows[] = {
    {TutorialSteps::unlock_first_line, Group::unlock, true},
    {TutorialSteps::activate_first_line_3x, Group::line, true},
    {TutorialSteps::activate_elevator, Group::lift, true},
    {TutorialSteps::activate_courier, Group::delivery, true},
    {TutorialSteps::show_upgradebutton_arrow, Group::upgrade, true},
    {TutorialSteps::show_close_upgrade_popup_arrow, Group::upgrade, true},
    {TutorialSteps::activate_first_line_v2, Group::line, true},
    {TutorialSteps::activate_elevator_v2, Group::lift, true},
    {TutorialSteps::activate_courier_v2, Group::delivery, true},
    {TutorialSteps::hard_firstpart_finish, Group::free, false},
    {TutorialSteps::show_shop_manager_arrow, Group::manager, true},
    {TutorialSteps::show_hire_button_arrow, Group::manager, true},
    {TutorialSteps::show_warehouse_manager_arrow, Group::manager, true},
    {TutorialSteps::unlock_catwalk_manager, Group::free, false},
    {TutorialSteps::tutorial_finished, Group::free, false},
};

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
    put(Group::lift, std::make_unique<GuidedCarrierStep>(context, TutorialTarget::lift));
    put(Group::delivery, std::make_unique<GuidedCarrierStep>(context, TutorialTarget::deliveryMan));
    put(Group::upgrade, std::make_unique<LineUpgradeStep>(context, popups.line));
    put(Group::manager, std::make_unique<ManagerStep>(context, popups.manager));
    put(Group::free, std::make_unique<FreePhaseStep>(context, reminders));
}

TutorialStepTable::~TutorialStepTable() = default;

TutorialStepState* TutorialStepTable::StateOf(int step) const {
    const Row* row = RowOf(step);
    return row != nullptr ? _states[static_cast<std::size_t>(row->group)].get() : nullptr;
}

bool TutorialStepTable::IsGuided(int step) {
    const Row* row = RowOf(step);
    return row != nullptr && row->guided;
}

}  // namespace rf
