#pragma once

#include <string>
#include <string_view>

namespace rf {

// Outside identifiers and secrets, read from the settings file shipped with
// the game (assets/config.json), never from code. None of these values may be
// logged or shown.
//
// The credentials (analyticsSecretKey, clientSecret) are placeholders in
// that committed file, marked by a leading "PLACEHOLDER". Real ones come from
// the environment (RF_ANALYTICS_SECRET_KEY, RF_CLIENT_SECRET) or from a JSON
// file outside the repository named by RF_SECRETS_FILE; the environment wins.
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
    // Whether a credential is a placeholder (no real service behind it).
    static bool IsPlaceholder(std::string_view value);
    // The file next to the game's assets (found from any working folder).
    static std::string DefaultPath();

    // The configuration in force. Loaded from DefaultPath() on first use
    // unless one was installed.
    static const GameConfig& Current();
    static void Install(const GameConfig& config);
};

}  // namespace rf
