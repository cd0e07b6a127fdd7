#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scheduler.h"

namespace rf {

// The points of a file operation where a test can make the system fail, as a
// full disk or a read-only folder would.
enum class IoStep { CreateTemp, Write, SyncFile, Backup, Rename, SyncFolder, MoveAside, Read };

// Returns an errno value to fail the step with, or 0 to let it run. Called on
// the worker thread.
using IoFaultHook = std::function<int(IoStep step, const std::string& path)>;

// What reading a file found.
struct FileReadResult {
    enum class Status { Ok, Missing, Empty, Error };
    Status status = Status::Missing;
    std::string text;   // the content without its final line feed (Ok only)
    std::string error;  // why it could not be read (Error only)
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
    // damaged save that must not be overwritten); the write fails if the move
    // does.
    std::string moveExistingAsideTo;
    IoFaultHook fault;
};

// Reads and writes the save file. Every operation runs on a worker thread of
// its own, one at a time in request order; its completion is handed to the
// main thread on the next frame (Update, called per frame or by the
// scheduler's step). A write that has not started yet is superseded by a
// newer write to the same file; its completion action then runs when the
// newer one succeeds, so no request is lost and the newest text wins.
class LocalStorageHelper {
public:
    // With a scheduler, polling is a frame step of it; without, the owner
    // calls Update once per frame.
    explicit LocalStorageHelper(Scheduler* scheduler = nullptr);
    // Waits for the running operation and writes what is still queued.
    ~LocalStorageHelper();
    LocalStorageHelper(const LocalStorageHelper&) = delete;
    LocalStorageHelper& operator=(const LocalStorageHelper&) = delete;

    // The reader of the save format: success with the text when the file held
    // some; failure with "File not found" when it is missing or unreadable and
    // with an empty text when it is empty.
    void ReaderStringFileAsync(const std::string& file, std::function<void(const std::string&)> onSuccess,
                               std::function<void(const std::string&)> onFailure);
    // The same read with the full result.
    void ReadFileAsync(const std::string& file, std::function<void(const FileReadResult&)> onDone);

    // Replaces `path` with `s` and a line feed, atomically, keeping the old
    // file as `backupPath` when given. `onSuccess` runs only after a
    // successful write (and, where the platform has one, once its lasting
    // storage has taken it). A failure is logged and kept in LastWriteError().
    void WriteString(const std::string& path, std::string s, std::function<void()> onSuccess,
                     std::string backupPath = {});

    // Renames a damaged file out of the way. Until this has succeeded, every
    // later write to `path` first retries the move and fails when it cannot.
    void MoveAside(const std::string& path, const std::string& target,
                   std::function<void(const FileWriteResult&)> onDone);

    // Main thread: hands over a finished operation and starts the next.
    void Update();
    // Blocks until every queued operation has run and its completion action
    // has been called (shut-down, tools and tests). A write still waiting for
    // the platform's lasting storage (DurableStorage) cannot be waited for
    // on the main thread: its action runs in a later Update.
    void Flush();
    bool IsBusy() const { return _running != nullptr || !_queue.empty() || !_persisting.empty(); }

    // Test seam: failures to inject into the next operations.
    void SetFaultHook(IoFaultHook hook) { _fault = std::move(hook); }

    const std::string& LastWriteError() const { return _lastWriteError; }
    int FailedWriteCount() const { return _failedWrites; }
    int SucceededWriteCount() const { return _succeededWrites; }

    // The synchronous core, safe on any thread.
    static FileReadResult ReadText(const std::string& path, const IoFaultHook& fault = {});
    // Writes `text` as the whole new content of `path` (the caller adds the
    // line feed): temporary file in the same folder, fsync, optional backup,
    // rename, folder fsync. On failure before the rename the old file is
    // untouched and the temporary file is removed.
    static FileWriteResult WriteTextAtomically(const std::string& path, std::string_view text,
                                               const AtomicWriteOptions& options = {});
    // Renames `path` to `target`, or to the first free `target`.N when that
    // name is taken. A missing `path` is nothing to move (success).
    static FileWriteResult MoveFileAside(const std::string& path, const std::string& target,
                                         const IoFaultHook& fault = {});
    // `base`, or `base` with ".1", ".2", ... when that name is taken.
    static std::string UnusedName(const std::string& base);

private:
    struct Job;
    void Enqueue(std::unique_ptr<Job> job);
    void StartNext();
    void Finish();
    void RunJob(Job& job);
    void FinishWrite(Job& job);
    void FinishPersisted();

    Scheduler* _scheduler;
    TimerHandle _poll;
    std::deque<std::unique_ptr<Job>> _queue;
    std::unique_ptr<Job> _running;
    // Written, waiting for the platform's lasting storage to take them.
    std::deque<std::unique_ptr<Job>> _persisting;
    IoFaultHook _fault;
    // Files whose damaged content still has to be moved aside before any write
    // may replace them: path -> aside name. Touched only by the job running,
    // and jobs never overlap.
    std::vector<std::pair<std::string, std::string>> _quarantine;
    std::string _lastWriteError;
    int _failedWrites = 0;
    int _succeededWrites = 0;
};

}  // namespace rf
