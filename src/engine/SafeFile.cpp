#include "engine/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"

namespace rf::SafeFile {

namespace {

int Inject(const IoFaultHook& fault, IoStep step, const std::string& path) {
    return fault ? fault(step, path) : 0;
}

std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " '" + path + "': " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Whether anything, a dangling link included, has this name.
bool NameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

// Makes `path` as a new file holding `text`, synced. Whatever had the name
// before (a leftover of a crash, or a link planted to make us write
// elsewhere) is removed first, and O_EXCL|O_NOFOLLOW refuse anything that
// appears in between. Removes the file on failure.
FileWriteResult WriteNewFile(const std::string& path, std::string_view text, unsigned mode, const IoFaultHook& fault) {
    FileWriteResult r;
    int err = Inject(fault, IoStep::CreateTemp, path);
    if (!err && ::unlink(path.c_str()) != 0 && errno != ENOENT) err = errno;
    const int fd =
        err ? -1
            : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        r.error = Describe("cannot create", path, err ? err : errno);
        return r;
    }
    err = Inject(fault, IoStep::Write, path);
    if (!err) err = WriteAll(fd, text);
    if (err) {
        r.error = Describe("cannot write", path, err);
    } else {
        err = Inject(fault, IoStep::SyncFile, path);
        if (!err && ::fsync(fd) != 0) err = errno;
        if (err) r.error = Describe("cannot sync", path, err);
    }
    if (::close(fd) != 0 && r.error.empty()) r.error = Describe("cannot close", path, errno);
    if (!r.error.empty()) {
        ::unlink(path.c_str());
        return r;
    }
    r.ok = true;
    return r;
}

// Keeps the current `path` as `backup`: a hard link (the file is never
// changed in place, only replaced), or a copy where links do not work. The
// backup appears under its name by a rename, so it too is whole or absent.
std::string KeepBackup(const std::string& path, const std::string& backup, unsigned mode, std::size_t maxBytes,
                       const IoFaultHook& fault) {
    const std::string tmp = backup + ".tmp";
    ::unlink(tmp.c_str());
    if (const int err = Inject(fault, IoStep::Backup, backup)) return Describe("cannot back up", path, err);
    if (::link(path.c_str(), tmp.c_str()) != 0) {
        const FileReadResult old = Read(path, maxBytes);
        if (old.status != FileReadResult::Status::Ok) return "cannot back up '" + path + "': cannot read it";
        const FileWriteResult copy = WriteNewFile(tmp, old.text + "\n", mode, fault);
        if (!copy.ok) return copy.error;
    }
    if (::rename(tmp.c_str(), backup.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return Describe("cannot back up", backup, err);
    }
    return {};
}

}  // namespace

FileReadResult Read(const std::string& path, std::size_t maxBytes, const IoFaultHook& fault) {
    FileReadResult r;
    auto unavailable = [&r](std::string why) {
        r.status = FileReadResult::Status::Unavailable;
        r.error = std::move(why);
        return r;
    };
    int err = Inject(fault, IoStep::Read, path);
    const int fd = err ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err = err ? err : errno;
        // A file under a name that is not a folder does not exist either.
        if (err == ENOENT || err == ENOTDIR) {
            r.status = FileReadResult::Status::Missing;
            return r;
        }
        return unavailable(Describe("cannot open", path, err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return unavailable(Describe("cannot read", path, err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return unavailable("cannot read '" + path + "': it is not a regular file");
    }
    auto tooLarge = [&] {
        ::close(fd);
        r.status = FileReadResult::Status::Error;
        r.error = "cannot read '" + path + "': larger than " + std::to_string(maxBytes) +
                  " bytes, more than such a file can hold";
        return r;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return unavailable(Describe("cannot read", path, err));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // A file growing while it is read.
        if (text.size() > maxBytes) return tooLarge();
    }
    ::close(fd);
    // The writer ends the line with a line feed; a text without one was not
    // written whole, and keeping its last character lets decoding say so.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) {
        r.status = FileReadResult::Status::Empty;
        return r;
    }
    r.status = FileReadResult::Status::Ok;
    r.text = std::move(text);
    return r;
}

FileWriteResult WriteAtomically(const std::string& path, std::string_view text, const AtomicWriteOptions& options) {
    const std::string folder = FolderOf(path);
    const std::string tmp = path + ".tmp";

    FileWriteResult r = WriteNewFile(tmp, text, options.mode, options.fault);
    if (!r.ok) return r;

    auto fail = [&](std::string error) {
        ::unlink(tmp.c_str());
        r.ok = false;
        r.error = std::move(error);
        return r;
    };

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !options.moveExistingAsideTo.empty()) {
        const FileWriteResult moved = MoveAside(path, options.moveExistingAsideTo, options.fault);
        if (!moved.ok) return fail(moved.error);
    } else if (exists && S_ISREG(st.st_mode) && st.st_size > 0 && !options.backupPath.empty()) {
        // A missing backup costs less than a save that never happens, so a
        // failed backup is reported and the save goes on.
        const std::size_t limit = static_cast<std::size_t>(st.st_size) + 1;
        const std::string error = KeepBackup(path, options.backupPath, options.mode, limit, options.fault);
        if (!error.empty()) Log::Warning("backup skipped: " + error);
    }

    if (const int err = Inject(options.fault, IoStep::Rename, path)) return fail(Describe("cannot replace", path, err));
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Describe("cannot replace", path, errno));
    r.replaced = true;

    int err = Inject(options.fault, IoStep::SyncFolder, folder);
    if (!err) err = SyncFolder(folder);
    if (err) {
        r.ok = false;
        r.error = Describe("cannot sync folder", folder, err);
    }
    return r;
}

FileWriteResult MoveAside(const std::string& path, const std::string& target, const IoFaultHook& fault) {
    FileWriteResult r;
    if (!NameTaken(path)) {
        r.ok = true;
        return r;
    }
    // Never over an earlier kept file.
    r.path = UnusedName(target);
    int err = Inject(fault, IoStep::MoveAside, path);
    if (!err && ::rename(path.c_str(), r.path.c_str()) != 0) err = errno;
    if (err) {
        r.error = Describe("cannot move aside", path, err);
        return r;
    }
    r.replaced = true;
    SyncFolder(FolderOf(path));
    r.ok = true;
    return r;
}

std::string UnusedName(const std::string& base) {
    std::string name = base;
    for (int i = 1; NameTaken(name); ++i) name = base + "." + std::to_string(i);
    return name;
}

}  // namespace rf::SafeFile
