#pragma once

#include <cstddef>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/GameSettings.h"
#include "settings/SettingsError.h"

namespace rf {

// Reads the designer's balancing asset (JSON) into SettingsSO and checks every
// constraint the game relies on. Unknown keys are rejected: a misspelt field in
// a hand-edited file must not fall back to a default without anyone noticing.
// Every failure is one SettingsError naming the file and the field path.
class SettingsLoader {
public:
    static constexpr const char* kSettingsFileName = "settings.json";
    static constexpr int kQuestTypeCount = 18;
    static constexpr int kRocketStageCount = 5;
    static constexpr int kMaxRollNumber = 5;
    static constexpr int kLastMilestoneLevel = MinerSettings::kMaxLevel;
    static constexpr int kMaxCarrierLevel = 1500;
    // An achievement's id is a short key; its reward a small lasting one.
    static constexpr std::size_t kMaxAchievementIdLength = 40;
    static constexpr double kMaxAchievementRewardPercent = 100.0;
    // The fullest valid asset (800 milestones, 1499 hiring levels) is well
    // under 200 KB even laid out generously; a longer file is refused unread.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Reads, parses and validates the file.
    static SettingsSO LoadFile(const std::filesystem::path& file);
    // Parses and validates text; sourceName stands for the file in messages.
    static SettingsSO LoadText(std::string_view text, const std::string& sourceName);
    // Checks the value constraints of records however they were made.
    static void Validate(const SettingsSO& settings, const std::string& sourceName);

    // The asset folder: $RF_ASSET_DIR if set, else <exe>/../assets or
    // <exe>/../share/rocket-factory/assets if present, else the folder the
    // build was configured with. So the game runs from any working folder.
    static std::filesystem::path DefaultAssetDir();
    static std::filesystem::path DefaultSettingsFile();
    // The rule above with its inputs handed in (an empty exeDir skips the
    // executable-relative candidates).
    static std::filesystem::path FindAssetDir(std::optional<std::string> envValue, const std::filesystem::path& exeDir,
                                              const std::filesystem::path& builtIn);
};

}  // namespace rf
