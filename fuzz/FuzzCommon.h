#pragma once

// What the fuzz targets share: the pass phrase and clock their texts are
// read with, the shipped settings, and the way a broken invariant stops the
// run with what broke it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "settings/GameSettings.h"
#include "settings/SettingsLoader.h"

namespace rf::fuzz {

inline constexpr std::string_view kPassPhrase = "fuzz-pass-13c";
inline constexpr int64_t kNow = 1'800'000'000;

// Loaded once: the settings the game ships with.
inline GameSettings& ShippedSettings() {
    static GameSettings settings = [] {
        SettingsSO asset = SettingsLoader::LoadFile(SettingsLoader::DefaultSettingsFile());
        GameSettings s = std::move(asset.games.front());
        s.GenerateMinerSettings();
        return s;
    }();
    return settings;
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace rf::fuzz
