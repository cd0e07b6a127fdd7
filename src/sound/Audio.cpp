/*
 * Converts between Audio values and their text names through one table indexed by the enum's
 * number, and maps a minion number to its voice.
 */
#include "sound/Audio.h"

#include <array>
#include <stdexcept>
#include <string>

namespace rf {

namespace {

// Entry i must name the enumerator whose value is i; swapping two entries would compile and
// mislabel both sounds, in either direction of lookup.
constexpr std::array<std::string_view, kAudioCount> kNames = {
    "buttop_tap",
    "upgraded",
    "popup_closed",
    "shop_open",
    "milestone_reached",
    "conveyer_opened",
    "elevator_open",
    "elevator_open_alternative",
    "coin",
    "character_tap",
    "line_unlocked",
    "rocket_stage_build",
    "minion_1",
    "minion_2",
    "minion_3",
    "minion_4",
    "minion_5",
    "minion_6",
    "minion_7",
    "special_golden",
    "special_green",
    "special_blue",
    "quest_completed",
    "quest_new",
    "achievement_earned",
    "countdown_beep",
    "rocket_ignition",
};

}  // namespace

std::string_view AudioName(Audio audio) {
    const auto i = static_cast<int32_t>(audio);
    if (i < 0 || i >= kAudioCount) {
        throw std::out_of_range("Audio value " + std::to_string(i) + " is not a sound effect");
    }
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<Audio> AudioFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Audio>(i);
    }
    return std::nullopt;
}

Audio MinionAudio(int k) {
    if (k < 1 || k > kMinionSoundCount) {
        throw std::out_of_range("minion sound " + std::to_string(k) + " does not exist (1 to 7)");
    }
    // Relies on the minion values being consecutive: k = 3 gives 12 + 3 - 1 = 14, which is
    // minion_3.
    return static_cast<Audio>(static_cast<int32_t>(Audio::minion_1) + k - 1);
}

}  // namespace rf
