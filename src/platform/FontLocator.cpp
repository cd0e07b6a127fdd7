/*
 * Builds candidate paths from a folder and a fixed list of file names and keeps those that exist
 * as regular files. FontDir picks the folder for both searches; it does not check that the folder
 * exists.
 */
#include "platform/FontLocator.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace rf {

#ifdef RF_FONT_BUILD_DIR
const std::filesystem::path FontLocator::kBuildDir = RF_FONT_BUILD_DIR;
#else
const std::filesystem::path FontLocator::kBuildDir;
#endif

std::filesystem::path FontLocator::FontDir(const std::filesystem::path& setting) {
    if (!setting.empty()) return setting;
    // getenv needs a terminated string, which a string_view does not promise.
    const std::string variable(kEnvironmentVariable);
    if (const char* env = std::getenv(variable.c_str()); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(std::string(kDefaultDir));
}

std::filesystem::path FontLocator::FindFont(const std::filesystem::path& setting) {
    const std::filesystem::path dir = FontDir(setting);
    for (std::string_view name : kPreferredFiles) {
        std::error_code ec;
        std::filesystem::path candidate = dir / std::string(name);
        // With an error code a missing or unreadable folder counts as no match instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace rf

namespace rf {

std::vector<std::filesystem::path> FontLocator::FindCjkFonts(const std::filesystem::path& setting,
                                                             const std::filesystem::path& buildDir) {
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& dir : {FontDir(setting), buildDir}) {
        if (dir.empty()) continue;
        for (std::string_view name : kCjkFiles) {
            std::error_code ec;
            std::filesystem::path candidate = dir / std::string(name);
            if (std::filesystem::is_regular_file(candidate, ec)) found.push_back(std::move(candidate));
        }
        // Folders are not mixed: one face found in the first hides all those in buildDir.
        if (!found.empty()) break;
    }
    return found;
}

}  // namespace rf
