/*
 * Gives the analytics names as enum constants, so callers can pass a key instead of a loose
 * string, and declares the conversion to text. Values start at zero and follow the order of
 * declaration without gaps, so a name inserted in the middle shifts the value of each one after
 * it.
 */
#pragma once

#include <string_view>

namespace rf {

// Event, parameter and user-property names; each member's name is the text
// sent.
enum class AnalyticsKeys : int {
    app_started = 0,
    main_scene_loaded,
    worker_clicked,
    elevator_clicked,
    deliveryman_clicked,
    money_earned,
    amount,
    upgraded,
    building_type,
    warehouse,
    shop,
    fashion_style,
    new_level,
    cost,
    hired_manager,
    clicked_barrier,
    enough_money,
    offline_earnings_viewed,
    offline_time,
    claimed_offline,
    money,
    current_balance,
    line_level,
    warehouse_level,
    shop_level,
    line_manager_hired,
    warehouse_manager_hired,
    shop_manager_hired,
    started_tutorial,
    unlocked_new_line,
    finished_tutorial,
    unlocked_fashion_style_clicked,
    catwalk_number,
    start_porter_in_movement_state,
    start_porter_in_delay_movement_state,
    start_porter_in_idle_state,
    line_number,
    worker,
    special_roll_appeared,
    special_roll_used,
    type,
    stage_build,
    stage_number,
};

std::string_view ToString(AnalyticsKeys key);

}  // namespace rf
