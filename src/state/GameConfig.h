#pragma once

#include <string>

namespace rf {

// Outside identifiers and secrets, read from the settings file shipped with
// the game (assets/config.json), never from code. None of these values may be
// logged or shown.
struct GameConfig {
    std::string savePassPhrase;  // 13 characters
    std::string adsAndroidGameId;
    std::string adsIosGameId;
    std::string adsPlacementId;
    std::string analyticsAppId;
    std::string analyticsSecretKey;
    std::string webServiceEndpoint;  // https base address; legal pages hang off it
    std::string clientId;
    std::string clientSecret;

    // Loads the file; throws std::runtime_error naming the file and the field
    // when it is missing or broken.
    static GameConfig LoadFromFile(const std::string& path);
    // The file next to the game's assets (found from any working folder).
    static std::string DefaultPath();

    // The configuration in force. Loaded from DefaultPath() on first use
    // unless one was installed.
    static const GameConfig& Current();
    static void Install(const GameConfig& config);
};

}  // namespace rf
