#pragma once

#include <string_view>

namespace rf {

class ArtRegistry;

// The settings screen's pictures: the switch in its two states, the rows and
// their icons.
class SettingsArt {
public:
    static constexpr std::string_view kSwitchOn = "settings_switch_on";
    static constexpr std::string_view kSwitchOff = "settings_switch_off";
    static constexpr std::string_view kRow = "settings_row";
    static constexpr std::string_view kMusicIcon = "settings_music_icon";
    static constexpr std::string_view kSoundIcon = "settings_sound_icon";
    static constexpr std::string_view kGear = "settings_gear";
    static constexpr std::string_view kGlobe = "settings_globe";

    static void Register(ArtRegistry& art);
};

}  // namespace rf
