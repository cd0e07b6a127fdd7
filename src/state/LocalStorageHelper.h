#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ReadLimits.h"
#include "engine/SafeFile.h"
#include "engine/Scheduler.h"

namespace rf {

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
    // The same write with its text made on the worker, just before it is
    // written, so the calling frame only queues it. `makeText` runs on the
    // worker (or is dropped unrun when a newer write supersedes it) and must
    // read only what it owns; should it throw, the write fails with its reason.
    using TextMaker = std::function<std::string()>;
    void WriteMadeString(const std::string& path, TextMaker makeText, std::function<void()> onSuccess,
                         const std::string& backupPath = {});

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
    // Blocks until the running operation's work is done, leaving its
    // completion to the next Update: tests that pace the worker as a real
    // frame rate does (a write takes milliseconds, the next save comes
    // seconds later).
    void WaitForRunning();

    // Test seam: failures to inject into the next operations.
    void SetFaultHook(IoFaultHook hook) { _fault = std::move(hook); }

    const std::string& LastWriteError() const { return _lastWriteError; }
    int FailedWriteCount() const { return _failedWrites; }
    int SucceededWriteCount() const { return _succeededWrites; }

    // Longer than any save the game writes, with room to spare; a longer
    // file is refused unread.
    static constexpr std::size_t kMaxFileBytes = ReadLimits::kSave;

    // The synchronous core (SafeFile's), safe on any thread.
    static FileReadResult ReadText(const std::string& path, const IoFaultHook& fault = {},
                                   std::size_t maxBytes = kMaxFileBytes) {
        return SafeFile::Read(path, maxBytes, fault);
    }
    static FileWriteResult WriteTextAtomically(const std::string& path, std::string_view text,
                                               const AtomicWriteOptions& options = {}) {
        return SafeFile::WriteAtomically(path, text, options);
    }
    static FileWriteResult MoveFileAside(const std::string& path, const std::string& target,
                                         const IoFaultHook& fault = {}) {
        return SafeFile::MoveAside(path, target, fault);
    }
    static std::string UnusedName(const std::string& base) { return SafeFile::UnusedName(base); }

private:
    struct Job;
    // A write job to `path` that supersedes one still queued for it.
    std::unique_ptr<Job> NewWrite(const std::string& path, std::function<void()> onSuccess);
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
