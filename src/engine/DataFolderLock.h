#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rf {

// Another process holds the data folder; the message names it.
class FolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder itself is out of the player's reach (another user's, as after a
// start with sudo): nothing was written; the message says how to get it back.
class FolderUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One game per data folder: an advisory flock on the folder's "lock" file,
// held as long as this object lives. The system drops it with the process,
// so a lock left by a process that died never blocks. The file names the
// holder for the process that is turned away.
class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "lock";

    DataFolderLock() = default;
    // Takes `dir` for `holder` (a program's name, "rocket-factory-tool
    // simulate"). Throws FolderInUse when another process holds it,
    // FolderUnavailable when this user may not use the folder, and
    // std::runtime_error when the lock file cannot be made otherwise.
    DataFolderLock(const std::filesystem::path& dir, std::string_view holder);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace rf
