#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rf {

class GameState;
struct GameSettings;

// What the sanity check of a loaded game found.
struct SaveCheck {
    // The document holds something the game never writes and that cannot be
    // mended without guessing at the player's progress.
    bool damaged = false;
    std::string reason;
    // One line per value that was set to its nearest sound value.
    std::vector<std::string> repairs;
};

// The sanity check of a game read from a save file, before ValidateInfo
// validation completes it. The rules, field by field, are in docs/saves.md.
class SaveRepair {
public:
    static constexpr std::size_t kMaxLines = 31;
    static constexpr std::size_t kMaxDeliveryMen = 1000;
    static constexpr std::size_t kMaxBoosters = 1000;
    static constexpr int32_t kMaxMagnitude = 10000;
    static constexpr int32_t kMaxLevel = 1'000'000;
    static constexpr int32_t kMaxUpgradeCounter = 50;
    // Stops of the carriers' route: home plus one per line.
    static constexpr float kMaxProgressDistance = 31.0f;

    // Repairs `state` in place; stops at the first finding that makes the
    // document damaged (the state is then not to be used). `now` is Unix
    // seconds; `settings`, when given, bounds the rocket stage.
    static SaveCheck Repair(GameState& state, int64_t now, const GameSettings* settings = nullptr);
};

}  // namespace rf
