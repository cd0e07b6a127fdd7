#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/GameState.h"

namespace rf {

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

// How far a loaded game may go: what the settings let a player reach, with a
// margin (a save from a game whose settings reached a little further still
// loads), so that the largest game accepted still plays at a bounded cost
// per frame and never grows into amounts the loader would refuse.
struct SaveLimits {
    // Each reachable level or count is allowed this many times over.
    static constexpr int32_t kMargin = 2;

    int32_t lineLevel;        // levelCount and upgradeLevel of a line
    int32_t carrierLevel;     // porterLevel of the lift and the delivery men
    std::size_t deliveryMen;  // entries of deliveryManStates
    std::size_t boosters;     // entries of finiteBoosters
    float boosterFactor;      // a booster's coof

    // From the settings; null: the widest any valid settings allow.
    static SaveLimits For(const GameSettings* settings);
};

// The sanity check of a game read from a save file, before ValidateInfo
// validation completes it. The rules, field by field, are in docs/saves.md.
class SaveRepair {
public:
    static constexpr std::size_t kMaxLines = 31;
    // The player's cash and rocket progress never go beyond this magnitude
    // (the game holds them there), so a larger one in a file is damage.
    static constexpr int32_t kMaxMagnitude = GameState::kMaxMagnitude;
    static constexpr int32_t kMaxUpgradeCounter = 50;
    // The game earns with at most one running ads booster of factor 2;
    // these leave room for others the game may grant.
    static constexpr std::size_t kMaxBoosters = 64;
    static constexpr float kMaxBoosterFactor = 100.0f;
    // 2020-01-01 00:00 UTC: no copy of the game wrote a save before it.
    static constexpr int32_t kEarliestSaveTime = 1'577'836'800;
    // Stops of the carriers' route: home plus one per line.
    static constexpr float kMaxProgressDistance = 31.0f;

    // Repairs `state` in place; stops at the first finding that makes the
    // document damaged (the state is then not to be used). `now` is Unix
    // seconds; `settings`, when given, bounds the levels, the number of
    // delivery men and the rocket stage (see SaveLimits).
    static SaveCheck Repair(GameState& state, int64_t now, const GameSettings* settings = nullptr);
};

}  // namespace rf
