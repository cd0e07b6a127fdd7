#pragma once

#include <cstdint>

namespace rf {

// The guided first minutes, in the order a new player meets them (the
// numbers are stored and compared, so they never change).
enum class TutorialSteps : int32_t {
    none = 0,
    unlock_first_line = 1,
    activate_first_line_3x = 2,
    activate_elevator = 3,
    activate_courier = 4,
    show_upgradebutton_arrow = 5,
    show_close_upgrade_popup_arrow = 6,
    activate_first_line_v2 = 7,
    activate_elevator_v2 = 8,
    activate_courier_v2 = 9,
    hard_firstpart_finish = 10,
    show_shop_manager_arrow = 11,
    show_hire_button_arrow = 12,
    show_warehouse_manager_arrow = 13,
    unlock_catwalk_manager = 14,
    tutorial_finished = 15,
};

}  // namespace rf
