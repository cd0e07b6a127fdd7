#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace rf {

// Finds the DejaVu fonts at run time: the folder given by a setting, else
// $RF_FONT_DIR, else where Debian's fonts-dejavu-core puts them. The faces
// for Chinese, Japanese and Korean are the build's cuts of Noto Sans CJK
// (scripts/font_subset.py), holding only what the catalogues use.
class FontLocator {
public:
    static constexpr std::string_view kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr std::string_view kEnvironmentVariable = "RF_FONT_DIR";
    // The game's face first, then plainer ones of the same family.
    static constexpr std::string_view kPreferredFiles[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf",
                                                           "DejaVuSansCondensed-Bold.ttf"};

    // One per region, for the region's forms of the same characters.
    static constexpr std::string_view kCjkFiles[] = {"NotoSansCJK-JP-Bold.otf", "NotoSansCJK-KR-Bold.otf",
                                                     "NotoSansCJK-SC-Bold.otf"};

    // The folder to search: `setting` if not empty, else the environment
    // variable if set and not empty, else the default.
    static std::filesystem::path FontDir(const std::filesystem::path& setting = {});
    // The first preferred font that exists in FontDir(setting); empty when
    // there is none.
    static std::filesystem::path FindFont(const std::filesystem::path& setting = {});
    // The CJK faces in FontDir(setting), else in `buildDir` (where the
    // build wrote them); none when there are no catalogues in those
    // scripts.
    static std::vector<std::filesystem::path> FindCjkFonts(const std::filesystem::path& setting = {},
                                                           const std::filesystem::path& buildDir = kBuildDir);

    static const std::filesystem::path kBuildDir;
};

}  // namespace rf
