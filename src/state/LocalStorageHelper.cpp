/*
 * Runs file operations one after another on worker threads and reports their results on the main
 * thread. Requests become jobs in _queue; StartNext moves the front one to _running and RunJob
 * does its file work on the worker. Update then joins the thread, starts the next job and calls
 * the finished one's callbacks. Successful writes may first wait in _persisting until the
 * platform's lasting storage answers. The main thread owns the queues and counters, while
 * _quarantine belongs to the job being run, so no two jobs may overlap.
 */
#include "state/LocalStorageHelper.h"

#include <exception>
#include <utility>

#include "engine/DurableStorage.h"
#include "engine/Log.h"
#include "engine/ThreadedTask.h"

namespace rf {

// ---------------------------------------------------------------------------

struct LocalStorageHelper::Job {
    enum class Kind { Read, Write, MoveAside };
    Kind kind = Kind::Read;
    std::string path;
    std::string text;    // Write: the content without its line feed
    TextMaker makeText;  // Write: makes `text` on the worker when set
    std::string target;  // Write: backup name; MoveAside: aside name
    // A copy taken when the job starts, so the worker never reads _fault while SetFaultHook is
    // changing it.
    IoFaultHook fault;

    std::function<void(const FileReadResult&)> onRead;
    // A list, because a write also carries the callbacks of the queued writes it replaced.
    std::vector<std::function<void()>> onWritten;
    std::function<void(const FileWriteResult&)> onMoved;

    // The worker fills in the results and the main thread reads them only after joining the task,
    // so they need no lock.
    FileReadResult readResult;
    FileWriteResult writeResult;
    // Set by the lasting storage's answer: whether it came, and its error.
    struct Persisted {
        bool done = false;
        std::string error;
    };
    // Shared with the callback given to the lasting storage, so an answer that comes after the job
    // is gone still has a valid place to write to.
    std::shared_ptr<Persisted> persisted;

    // Declared last: destroying the job waits for its thread first.
    ThreadedTask task;
};

LocalStorageHelper::LocalStorageHelper(Scheduler* scheduler) : _scheduler(scheduler) {}

LocalStorageHelper::~LocalStorageHelper() {
    // The join comes first because RunJob below uses _quarantine, which the running job may still
    // be changing.
    if (_running) _running->task.Join();
    // Shut-down must not drop the newest state: write what is still waiting.
    for (auto& job : _queue) {
        // Runs directly on the destroying thread. Results are not passed on: no completion
        // callback is called from here.
        if (job->kind == Job::Kind::Write) RunJob(*job);
    }
}

void LocalStorageHelper::ReaderStringFileAsync(const std::string& file,
                                               std::function<void(const std::string&)> onSuccess,
                                               std::function<void(const std::string&)> onFailure) {
    ReadFileAsync(file, [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const FileReadResult& r) {
        switch (r.status) {
            case FileReadResult::Status::Ok:
                if (onSuccess) onSuccess(r.text);
                break;
            case FileReadResult::Status::Empty:
                if (onFailure) onFailure(std::string());
                break;
            // Missing, Error and Unavailable all end here with the same text; callers that must
            // tell them apart use ReadFileAsync.
            default:
                if (onFailure) onFailure("File not found");
                break;
        }
    });
}

void LocalStorageHelper::ReadFileAsync(const std::string& file, std::function<void(const FileReadResult&)> onDone) {
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Read;
    job->path = file;
    job->onRead = std::move(onDone);
    Enqueue(std::move(job));
}

void LocalStorageHelper::WriteString(const std::string& path, std::string s, std::function<void()> onSuccess,
                                     std::string backupPath) {
    auto job = NewWrite(path, std::move(onSuccess));
    job->text = std::move(s);
    job->target = std::move(backupPath);
    Enqueue(std::move(job));
}

void LocalStorageHelper::WriteMadeString(const std::string& path, TextMaker makeText, std::function<void()> onSuccess,
                                         const std::string& backupPath) {
    auto job = NewWrite(path, std::move(onSuccess));
    job->makeText = std::move(makeText);
    job->target = backupPath;
    Enqueue(std::move(job));
}

std::unique_ptr<LocalStorageHelper::Job> LocalStorageHelper::NewWrite(const std::string& path,
                                                                      std::function<void()> onSuccess) {
    std::vector<std::function<void()>> callbacks;
    // Only waiting jobs are searched, as the running one has already left _queue. With A running
    // and B waiting, a new write C to the same path removes B and takes over its callbacks, so C's
    // success calls B's and then C's. B's text is never written.
    for (auto it = _queue.begin(); it != _queue.end(); ++it) {
        if ((*it)->kind == Job::Kind::Write && (*it)->path == path) {
            callbacks = std::move((*it)->onWritten);
            _queue.erase(it);
            // The erase has invalidated the iterator, so the loop must end. One match is enough:
            // every write is made here, so no path has two waiting.
            break;
        }
    }
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Write;
    job->path = path;
    job->onWritten = std::move(callbacks);
    if (onSuccess) job->onWritten.push_back(std::move(onSuccess));
    return job;
}

void LocalStorageHelper::MoveAside(const std::string& path, const std::string& target,
                                   std::function<void(const FileWriteResult&)> onDone) {
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::MoveAside;
    job->path = path;
    job->target = target;
    job->onMoved = std::move(onDone);
    Enqueue(std::move(job));
}

void LocalStorageHelper::Enqueue(std::unique_ptr<Job> job) {
    // New jobs join at the back. A write requested after a MoveAside therefore runs after it,
    // which KeepAside in the save controller depends on.
    _queue.push_back(std::move(job));
    if (!_running) StartNext();
    // One step serves all jobs, so another is added only when none is active. It returns IsBusy,
    // which stays true while writes wait for the lasting storage.
    if (_scheduler && !_poll.IsActive()) {
        _poll = _scheduler->Step([this](double) {
            Update();
            return IsBusy();
        });
    }
}

void LocalStorageHelper::StartNext() {
    if (_queue.empty()) return;
    // _running must be empty here: replacing a job would destroy it and wait for its thread. Both
    // callers make sure of that.
    _running = std::move(_queue.front());
    _queue.pop_front();
    _running->fault = _fault;
    // The task is stored inside the job it runs, so it takes a plain pointer. The job's address
    // stays the same when Update moves the unique_ptr.
    Job* job = _running.get();
    job->task = ThreadedTask([this, job] { RunJob(*job); });
}

void LocalStorageHelper::RunJob(Job& job) {
    // Returns a pointer into the vector, valid only until an entry is added or removed; each case
    // below uses it before its one change.
    auto quarantined = [this](const std::string& path) -> std::pair<std::string, std::string>* {
        for (auto& q : _quarantine)
            if (q.first == path) return &q;
        return nullptr;
    };
    switch (job.kind) {
        case Job::Kind::Read:
            job.readResult = ReadText(job.path, job.fault);
            break;
        case Job::Kind::MoveAside: {
            job.writeResult = MoveFileAside(job.path, job.target, job.fault);
            auto* q = quarantined(job.path);
            if (job.writeResult.ok) {
                if (q) _quarantine.erase(_quarantine.begin() + (q - _quarantine.data()));
            } else if (q) {
                // A repeated failure updates the aside name and adds no second entry, so each path
                // appears at most once.
                q->second = job.target;
            } else {
                _quarantine.emplace_back(job.path, job.target);
            }
            break;
        }
        case Job::Kind::Write: {
            AtomicWriteOptions options;
            options.backupPath = job.target;
            options.fault = job.fault;
            if (job.makeText) {
                try {
                    job.text = job.makeText();
                } catch (const std::exception& e) {
                    // Leaving before the write means the old file and any quarantine entry stay as
                    // they were.
                    job.writeResult = {false, false, "cannot make the text of '" + job.path + "': " + e.what(), {}};
                    break;
                }
            }
            auto* q = quarantined(job.path);
            // The entry remembers a move that failed earlier, and the write is told to make that
            // move first. If "saves" could not be moved, the next save tries again with the stored
            // aside name.
            if (q) options.moveExistingAsideTo = q->second;
            job.text.push_back('\n');
            job.writeResult = WriteTextAtomically(job.path, job.text, options);
            // Once the write got past the move the damaged file is safe.
            if (q && job.writeResult.replaced) _quarantine.erase(_quarantine.begin() + (q - _quarantine.data()));
            break;
        }
    }
}

void LocalStorageHelper::FinishPersisted() {
    // Only the front is looked at, so callbacks run in the order of the writes. If the second
    // write is confirmed first, it waits for the first.
    while (!_persisting.empty() && _persisting.front()->persisted->done) {
        std::unique_ptr<Job> job = std::move(_persisting.front());
        // Taken off the list before its callbacks run, since a callback may queue a save or call
        // Flush and come back into this function.
        _persisting.pop_front();
        if (!job->persisted->error.empty()) {
            job->writeResult.ok = false;
            job->writeResult.error = "the browser's storage did not keep '" + job->path + "': " + job->persisted->error;
        }
        FinishWrite(*job);
    }
}

void LocalStorageHelper::FinishWrite(Job& job) {
    if (job.writeResult.ok) {
        ++_succeededWrites;
        _lastWriteError.clear();
        // Counters go up once per write done, not per request: one write that replaced two others
        // adds 1 but calls all three callbacks. On failure none are called, and they go away with
        // the job.
        for (auto& f : job.onWritten)
            if (f) f();
    } else {
        ++_failedWrites;
        _lastWriteError = job.writeResult.error;
        Log::Warning("save failed, will retry with the next save: " + job.writeResult.error);
    }
}

void LocalStorageHelper::Update() {
    FinishPersisted();
    // Returns at once while the worker is busy, so a frame is not held up.
    if (!_running || _running->task.keepWaiting()) return;
    _running->task.Join();
    std::unique_ptr<Job> job = std::move(_running);
    if (job->task.Failure()) {
        // Both results are overwritten, as the job's kind decides which one is read below.
        // Unavailable makes the save controller stop the load and not treat the file as damaged.
        job->readResult = {FileReadResult::Status::Unavailable, {}, "unexpected failure reading '" + job->path + "'"};
        job->writeResult = {false, false, "unexpected failure on '" + job->path + "'", {}};
    }
    // The next job starts before the callbacks run, so their work does not delay it, and whatever
    // they request lines up behind it.
    StartNext();
    switch (job->kind) {
        case Job::Kind::Read:
            if (job->onRead) job->onRead(job->readResult);
            break;
        case Job::Kind::MoveAside:
            if (!job->writeResult.ok) Log::Warning("damaged save kept in place: " + job->writeResult.error);
            if (job->onMoved) job->onMoved(job->writeResult);
            break;
        case Job::Kind::Write:
            if (IDurableStorage* durable = DurableStorage::Current(); durable != nullptr && job->writeResult.ok) {
                // Counted once the lasting storage holds it.
                job->persisted = std::make_shared<Job::Persisted>();
                // Captures the shared answer and not the job, which moves into _persisting just
                // below.
                durable->Persist([persisted = job->persisted](const std::string& error) {
                    persisted->error = error;
                    persisted->done = true;
                });
                _persisting.push_back(std::move(job));
                // If the storage has answered already, the write can complete within this same
                // Update, provided no earlier one is still waiting.
                FinishPersisted();
                break;
            }
            FinishWrite(*job);
            break;
    }
}

void LocalStorageHelper::WaitForRunning() {
    // _running stays set after the join, so the next Update still finds the job and completes it.
    if (_running) _running->task.Join();
}

void LocalStorageHelper::Flush() {
    while (_running || !_queue.empty()) {
        // After the join Update does not turn back, so each pass completes one job. The loop tests
        // again because callbacks may have queued more.
        if (_running) _running->task.Join();
        Update();
    }
    // Picks up answers that arrived since the last Update; writes still unanswered remain in
    // _persisting and keep IsBusy true.
    FinishPersisted();
}

}  // namespace rf
