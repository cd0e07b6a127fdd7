#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rf {

// The game's sound effects; each member's name is also the name views and
// logs use for it.
enum class Audio : int32_t {
    buttop_tap = 0,
    upgraded = 1,
    popup_closed = 2,
    shop_open = 3,
    milestone_reached = 4,
    conveyer_opened = 5,
    elevator_open = 6,
    elevator_open_alternative = 7,
    coin = 8,
    character_tap = 9,
    line_unlocked = 10,
    rocket_stage_build = 11,
    minion_1 = 12,
    minion_2 = 13,
    minion_3 = 14,
    minion_4 = 15,
    minion_5 = 16,
    minion_6 = 17,
    minion_7 = 18,
    special_golden = 19,
    special_green = 20,
    special_blue = 21,
    quest_completed = 22,
    quest_new = 23,
    // Ours: an achievement earned.
    achievement_earned = 24,
    // Ours: the launch's countdown and its ignition.
    countdown_beep = 25,
    rocket_ignition = 26,
};

inline constexpr int kAudioCount = 27;
inline constexpr int kMinionSoundCount = 7;

std::string_view AudioName(Audio audio);
std::optional<Audio> AudioFromName(std::string_view name);

// The minion voice k (1..7).
Audio MinionAudio(int k);

}  // namespace rf
