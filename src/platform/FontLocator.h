#pragma once

#include <filesystem>
#include <string_view>

namespace rf {

// Finds the DejaVu fonts at run time: the folder given by a setting, else
// $RF_FONT_DIR, else where Debian's fonts-dejavu-core puts them.
class FontLocator {
public:
    static constexpr std::string_view kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr std::string_view kEnvironmentVariable = "RF_FONT_DIR";
    // The game's face first, then plainer ones of the same family.
    static constexpr std::string_view kPreferredFiles[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf",
                                                           "DejaVuSansCondensed-Bold.ttf"};

    // The folder to search: `setting` if not empty, else the environment
    // variable if set and not empty, else the default.
    static std::filesystem::path FontDir(const std::filesystem::path& setting = {});
    // The first preferred font that exists in FontDir(setting); empty when
    // there is none.
    static std::filesystem::path FindFont(const std::filesystem::path& setting = {});
};

}  // namespace rf
