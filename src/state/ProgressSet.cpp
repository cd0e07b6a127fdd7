#include "state/ProgressSet.h"

namespace rf::ProgressSet {

Unavailable::Unavailable(const std::string& why) : std::runtime_error(UnavailableMessage(why)) {}

std::string UnavailableMessage(const std::string& why) {
    return "your saved game cannot be opened (" + why +
           "); every file was left as it is and nothing was written. Check that file (its owner and "
           "permissions - after a start with sudo, give it back to your user - or the disk it is on) and start "
           "the game again.";
}

std::string FirstUnavailable(const std::filesystem::path& dir, const IoFaultHook& fault) {
    for (const File& file : kFiles) {
        const std::string path = (dir / std::string(file.name)).string();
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
