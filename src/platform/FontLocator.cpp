/*
 * Settles on a font folder, then returns the first preferred name that is a regular file there; no
 * font is opened or parsed here.
 */
#include "platform/FontLocator.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace rf {

std::filesystem::path FontLocator::FontDir(const std::filesystem::path& setting) {
    if (!setting.empty()) return setting;
    const std::string variable(kEnvironmentVariable);
    if (const char* env = std::getenv(variable.c_str()); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(std::string(kDefaultDir));
}

std::filesystem::path FontLocator::FindFont(const std::filesystem::path& setting) {
    const std::filesystem::path dir = FontDir(setting);
    for (std::string_view name : kPreferredFiles) {
        std::error_code ec;
        std::filesystem::path candidate = dir / std::string(name);
        // With an error_code this returns false instead of throwing, so an unreadable folder just
        // leads to the next name.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace rf
