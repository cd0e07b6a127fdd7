#pragma once

#include <cstdint>

namespace rf {

class ClipBank;

// Synthesizes every sound effect into `bank`, one clip per clip name the
// sound manager asks for: "buttop_tap", "upgraded", "popup_closed",
// "shop_open", "milestone_reached", "conveyer_opened", "elevator_open",
// "elevator_open_alternative", "coin", "character_tap", "line_unlocked",
// "stage_build", the minion voices "minion_1" to "minion_7", the special
// rolls' "special_golden", "special_green", "special_blue" and the quests'
// "quest_completed", "quest_new", "achievement_earned", "countdown_beep" and
// "rocket_ignition".
void AddEffectClips(ClipBank& bank, uint32_t seed);

}  // namespace rf
