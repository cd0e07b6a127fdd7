#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HeadlessBackend.h"

namespace rf {

// What the command line of `rocket-factory` asks for.
struct GameOptions {
    std::filesystem::path dataDir;
    bool freshStart = false;
    int width = 450;
    int height = 975;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    bool headless = false;
    uint64_t frames = 0;
    std::vector<ScriptedTap> taps;
    std::filesystem::path screenshot;
};

struct GameOptionsResult {
    GameOptions options;
    // Empty when the command line is good; else what is wrong with it.
    std::string error;
};

// Parses the arguments after the program's name.
GameOptionsResult ParseGameOptions(std::span<const std::string_view> args);
std::string GameUsage();

}  // namespace rf
