#pragma once

namespace rf {

// The quest chain in order. Persisted by number in the quest state, so the
// numbers never change.
enum class QuestType : int {
    undefined = 0,
    produce_rolls_3x = 1,
    deliver_rolls_to_shop_1x = 2,
    deliver_rolls_to_residents_1x = 3,
    upgrade_line_1x = 4,
    collect_coins_100x = 5,
    hire_shop_manager_1x = 6,
    collect_coins_300x = 7,
    hire_lift_manager_1x = 8,
    collect_coins_1000x = 9,
    hire_line_manager_1x = 10,
    collect_coins_2000x = 11,
    unlock_line_2_1x = 12,
    build_rocket_stage_1 = 13,
    build_rocket_stage_2 = 14,
    build_rocket_stage_3 = 15,
    build_rocket_stage_4 = 16,
    build_rocket_stage_5 = 17,
};

}  // namespace rf
