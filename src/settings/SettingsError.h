#pragma once

#include <stdexcept>
#include <string>

namespace rf {

// A settings asset that cannot be used. The message names the file, the
// field path and what is wrong, e.g.
// "assets/settings.json: games[0].baseMinerSettings.basePeriod: must be greater than 0 (got -1)".
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rf
