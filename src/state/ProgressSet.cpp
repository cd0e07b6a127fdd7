/*
 * Checks the player's progress files before the game relies on them. FirstUnavailable looks for a
 * file or backup that is out of reach, and Disagreement compares the launch record with the save;
 * both answer with a text, where an empty one means no objection. The exception types wrap such a
 * text into the message the player reads, and RequireAvailable joins the first check to its
 * exception.
 */
#include "state/ProgressSet.h"

namespace rf::ProgressSet {

Unavailable::Unavailable(const std::string& why) : std::runtime_error(UnavailableMessage(why)) {}

std::string UnavailableMessage(const std::string& why) {
    return "your saved game cannot be opened (" + why +
           "); every file was left as it is and nothing was written. Check that file (its owner and "
           "permissions - after a start with sudo, give it back to your user - or the disk it is on) and start "
           "the game again.";
}

// Told{} selects the base constructor that takes a finished message; the public one would wrap
// this text in UnavailableMessage as well.
Disagreeing::Disagreeing(const std::string& why)
    : Unavailable(Told{}, "the files of your saved game disagree (" + why +
                              "); the game did not start and wrote nothing. Put the files of one game back "
                              "together (saves, launches.json and the rest of its folder, with their .bak "
                              "files), or import an export of it, and start the game again.") {}

std::string Disagreement(const LaunchRecord& record, bool saveHasInvestors, bool countMayRestart) {
    // Compared with a default-made boardroom, so a difference in any level counts as bought.
    const bool boardroomBought = record.boardroom != decltype(record.boardroom){};
    if (record.launches <= 0 && boardroomBought)
        return std::string(LaunchRecord::kFileName) + " holds boardroom levels, but no launch is counted";
    if (record.launches > 0 && !saveHasInvestors && !boardroomBought)
        return std::string(LaunchRecord::kFileName) + " counts " + std::to_string(record.launches) +
               " launches, but the save holds no investors";
    if (record.launches <= 0 && saveHasInvestors && !countMayRestart)
        return "the save holds investors, but no launch is counted";
    return {};
}

std::string FirstUnavailable(const std::filesystem::path& dir, const IoFaultHook& fault) {
    for (const File& file : kFiles) {
        const std::string path = (dir / std::string(file.name)).string();
        // The backup is tried even when the main file reads well, since either one out of reach is
        // reason to stop.
        for (const std::string& candidate : {path, path + std::string(kBackupSuffix)}) {
            const FileReadResult read = SafeFile::Read(candidate, file.maxBytes, fault);
            if (read.status == FileReadResult::Status::Unavailable) return read.error;
        }
    }
    return {};
}

void RequireAvailable(const std::filesystem::path& dir, const IoFaultHook& fault) {
    if (std::string why = FirstUnavailable(dir, fault); !why.empty()) throw Unavailable(why);
}

}  // namespace rf::ProgressSet
