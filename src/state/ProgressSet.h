#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/PreferenceStore.h"
#include "engine/ReadLimits.h"
#include "engine/SafeFile.h"
#include "state/AchievementRecord.h"
#include "state/GameStatistics.h"
#include "state/LaunchRecord.h"
#include "state/LocalSaveController.h"

namespace rf {

// The player's progress is these files of the data folder together, each
// with its backup ("<name>.bak"): what is backed up, exported, imported and
// guarded as one. A new file of the player's progress is added here (and to
// the list of docs/saves.md), and every one of those follows.
namespace ProgressSet {

struct File {
    std::string_view name;
    std::size_t maxBytes;
};

inline constexpr std::string_view kBackupSuffix = ".bak";

inline constexpr std::array<File, 5> kFiles{{
    {LocalSaveController::kFileName, ReadLimits::kSave},
    {LaunchRecord::kFileName, ReadLimits::kSideFile},
    {GameStatistics::kFileName, ReadLimits::kSideFile},
    {PreferenceStore::kFileName, ReadLimits::kSideFile},
    {AchievementRecord::kFileName, ReadLimits::kSideFile},
}};

// A progress file is out of reach: the game keeps every file as it is and
// writes nothing. The message names the file, the reason and what to do.
class Unavailable : public std::runtime_error {
public:
    explicit Unavailable(const std::string& why);

protected:
    struct Told {};
    Unavailable(Told, const std::string& message) : std::runtime_error(message) {}
};

// The files of the set cannot be one game's: playing them would hand out a
// launch or lose one. Refused as a file out of reach is: nothing is written.
class Disagreeing : public Unavailable {
public:
    explicit Disagreeing(const std::string& why);
};

// Why a save with (or without) investors and `record` cannot be one game's,
// or empty when they can: investors come only from launches, every launch
// brings some, and the boardroom may have spent them all. `countMayRestart`:
// the count may have started again while the save kept its investors (a
// save imported alone, a launch record lost to damage), so investors with
// no count do not disagree.
std::string Disagreement(const LaunchRecord& record, bool saveHasInvestors, bool countMayRestart);

// The one line a player is told; `why` names the file and the reason.
std::string UnavailableMessage(const std::string& why);

// Opens every file of the set in `dir` and its backup (reading each as the
// game would, so a FIFO or a device is refused at once). Returns why the
// first that cannot be opened or read cannot, or empty when all can (a
// missing or damaged file is not this: the loaders deal with those).
std::string FirstUnavailable(const std::filesystem::path& dir, const IoFaultHook& fault = {});

// Throws Unavailable for FirstUnavailable's finding.
void RequireAvailable(const std::filesystem::path& dir, const IoFaultHook& fault = {});

}  // namespace ProgressSet

}  // namespace rf
