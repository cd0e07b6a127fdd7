#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rf {

struct OfflineSettlement;
class GameState;

// `offline --data-dir DIR --seconds N [--write]`: loads the save in DIR and
// settles N seconds away exactly as a return from the background does (the
// lines in one step, the lift, the delivery men, the boosters' share, the
// welcome-back decision) without playing a frame, and prints one JSON line.
class OfflineCommand {
public:
    // The longest absence taken: ten years.
    static constexpr int64_t kMaxSeconds = 10LL * 365 * 86400;

    struct Options {
        std::string dataDir;
        int64_t seconds = 0;
        bool write = false;
        bool help = false;
    };

    static int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

    // The options, or nullopt after writing what is wrong to `err`.
    static std::optional<Options> Parse(std::span<const std::string_view> args, std::ostream& err);

    // The result line (without its line feed).
    static std::string ResultLine(const OfflineSettlement& settled, const GameState& game);
};

}  // namespace rf
