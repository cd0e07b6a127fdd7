#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rf {

// The points of a file operation where a test can make the system fail, as a
// full disk or a read-only folder would.
enum class IoStep { CreateTemp, Write, SyncFile, Backup, Rename, SyncFolder, MoveAside, Read };

// Returns an errno value to fail the step with, or 0 to let it run. Called on
// the thread doing the operation.
using IoFaultHook = std::function<int(IoStep step, const std::string& path)>;

// What reading a file found.
// Unavailable is not damaged: the file may be whole and only out of reach
// (no permission, an I/O error, not a regular file), so it must be left
// where it is and nothing written in its place. Error is a file read whole
// that cannot be what the game wrote (larger than any it writes).
struct FileReadResult {
    enum class Status { Ok, Missing, Empty, Error, Unavailable };
    Status status = Status::Missing;
    std::string text;   // the content without its final line feed (Ok only)
    std::string error;  // why it could not be read (Error, Unavailable)
};

struct FileWriteResult {
    bool ok = false;
    // The rename is the commit point: once it has happened the new text is in
    // place, even when the folder sync that follows fails.
    bool replaced = false;
    std::string error;  // names the step, the file and the system's reason
    std::string path;   // MoveFileAside: the name the file was given
};

struct AtomicWriteOptions {
    // When set and the file being replaced is not empty, the old file is kept
    // under this name before the new one takes its place.
    std::string backupPath;
    // When set and the target exists, it is first moved to this name (a
    // damaged file that must not be overwritten); the write fails if the move
    // does.
    std::string moveExistingAsideTo;
    // Permissions of a newly made file.
    unsigned mode = 0644;
    IoFaultHook fault;
};

// The game's files on disk (save, preferences, window placement): bounded
// reads and whole-file replacement that a crash, a full disk or a planted
// link cannot turn into a lost or foreign file. Plain POSIX, so the browser's
// file system runs the same code. Safe on any thread.
namespace SafeFile {

// Reads a regular file of at most `maxBytes`; a longer one is an Error
// (refused unread when its size says so). The file is opened without
// blocking and checked with fstat, so a FIFO or a device is Unavailable at
// once instead of hanging or filling memory. A missing file is Missing, an
// empty one (or one holding only the line feed) Empty.
FileReadResult Read(const std::string& path, std::size_t maxBytes, const IoFaultHook& fault = {});

// Writes `text` as the whole new content of `path` (the caller adds any
// final line feed): "<path>.tmp" made afresh (a stale one, or a link planted
// under its name, is removed, never followed), fsync, optional backup,
// rename, folder fsync. On failure before the rename the old file is
// untouched and the temporary file is removed.
FileWriteResult WriteAtomically(const std::string& path, std::string_view text, const AtomicWriteOptions& options = {});

// Renames `path` to `target`, or to the first free `target`.N when that name
// is taken. A missing `path` is nothing to move (success).
FileWriteResult MoveAside(const std::string& path, const std::string& target, const IoFaultHook& fault = {});

// `base`, or `base` with ".1", ".2", ... when that name is taken.
std::string UnusedName(const std::string& base);

}  // namespace SafeFile

}  // namespace rf
