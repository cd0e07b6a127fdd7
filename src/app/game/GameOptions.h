#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HeadlessBackend.h"
#include "platform/SdlWindowBackend.h"

namespace rf {

// What the command line of `rocket-factory` asks for.
struct GameOptions {
    std::filesystem::path dataDir;
    bool freshStart = false;
    // Stores the tutorial's end first (screenshots, testers).
    bool skipTutorial = false;
    int width = 450;
    int height = 975;
    // --windowed was given: its size wins over the remembered one.
    bool sizeGiven = false;
    bool fullscreen = false;
    bool software = false;
    bool help = false;
    bool version = false;
    bool headless = false;
    uint64_t frames = 0;
    std::vector<ScriptedTap> taps;
    std::filesystem::path screenshot;
    // A save text to offer for import once the game has started.
    std::filesystem::path importFile;
    // --seed: the game's random source replays this sequence.
    std::optional<uint32_t> seed;
};

struct GameOptionsResult {
    GameOptions options;
    // Empty when the command line is good; else what is wrong with it.
    std::string error;
};

// Parses the arguments after the program's name.
GameOptionsResult ParseGameOptions(std::span<const std::string_view> args);
std::string GameUsage();

// The seed of the game's random source: --seed when given; else a headless
// run replays seed 0 and a player's game draws a fresh one at every start.
uint32_t StartSeed(const GameOptions& options);

// The window to open: the size --windowed asked for, else the one remembered
// in the data folder, else the default; the remembered position with either.
// A damaged memory gives the default size and a log line.
WindowOptions WindowOptionsFor(const GameOptions& options, const std::filesystem::path& dataDir);
// Keeps the window's placement for the next run; a failure is logged.
void RememberWindow(const WindowPlacement& placement, const std::filesystem::path& dataDir);

}  // namespace rf
