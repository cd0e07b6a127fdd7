// The balancing asset: any text is either refused with a SettingsError or
// gives settings that pass their own validation and derive all lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/SettingsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rf::SettingsSO settings;
    try {
        settings = rf::SettingsLoader::LoadText(text, "fuzz.json");
    } catch (const rf::SettingsError&) {
        return 0;
    }
    // Accepted settings must stay acceptable and complete.
    rf::SettingsLoader::Validate(settings, "fuzz.json");
    for (auto& game : settings.games) {
        game.GenerateMinerSettings();
        if (game.GetMinerSettingsList().size() != 30) std::abort();
    }
    return 0;
}
