/*
 * Takes an exclusive flock on a file in the data folder without waiting, and writes the holder's
 * name into that file. The constructor opens, locks and only then rewrites the text, so a process
 * that is turned away can still read who holds the folder. From then on the object owns the
 * descriptor: moving hands it over, and closing it lets go of the lock.
 */
#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rf {

namespace {

// The holder's line, bounded: the file is ours, but anyone may write to it.
std::string HolderOf(int fd) {
    char buffer[256];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    // The file can be empty although the lock is held, because the holder truncates it before
    // writing its line and ignores a failed write.
    return text.empty() ? "another process" : text;
}

// Said when the lock file cannot be opened for want of permission: the
// folder (or its lock) is another user's, nearly always root's after a start
// with sudo, and only giving it back helps.
std::string NotYours(const std::filesystem::path& dir, const std::string& path, int err) {
    const passwd* me = ::getpwuid(::geteuid());
    // Copied into a string at once, because the second getpwuid below may overwrite the record the
    // first one returned.
    const std::string user = me != nullptr && me->pw_name != nullptr ? me->pw_name : std::to_string(::geteuid());
    std::string owner;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
        const passwd* pw = ::getpwuid(st.st_uid);
        owner = std::string(" (it belongs to ") +
                (pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : std::to_string(st.st_uid)) + ")";
    }
    return "the game cannot open your saved game's folder " + dir.string() + owner + ": cannot open '" + path +
           "': " + std::strerror(err) +
           ". Nothing was written. If the game was once started with sudo, give the folder back to your user: "
           "sudo chown -R " +
           user + ": '" + dir.string() + "', then start the game again.";
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& dir, std::string_view holder) {
    const std::string path = (dir / std::string(kFileName)).string();
    // O_TRUNC is left out on purpose: it would wipe the holder's line before the lock is won.
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and so holding
    // the lock after this object is gone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // Saved first, since the calls inside NotYours can change errno.
        const int err = errno;
        throw FolderUnavailable(NotYours(dir, path, err));
    }
    if (fd < 0)
        throw std::runtime_error("cannot lock the data folder " + dir.string() + ": cannot open '" + path +
                                 "': " + std::strerror(errno));
    // A constructor that throws never gets its destructor run, so both failure branches close the
    // descriptor themselves.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            const std::string by = HolderOf(fd);
            ::close(fd);
            throw FolderInUse("the data folder " + dir.string() + " is in use by " + by +
                              "; close it first (nothing was changed)");
        }
        ::close(fd);
        throw std::runtime_error("cannot lock the data folder " + dir.string() + ": " + std::strerror(err));
    }
    const std::string line = std::string(holder) + " (process " + std::to_string(::getpid()) + ")\n";
    // Only a hint for the process turned away: a failed write changes nothing.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
    }
    _fd = fd;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this check, moving an object onto itself would close the descriptor and then keep
    // its stale number.
    if (this != &other) {
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

}  // namespace rf
