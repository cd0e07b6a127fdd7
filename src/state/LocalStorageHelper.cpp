#include "state/LocalStorageHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/Log.h"
#include "engine/DurableStorage.h"
#include "engine/ThreadedTask.h"

namespace rf {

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

bool Exists(const std::string& path, struct stat* st = nullptr) {
    struct stat local {};
    return ::stat(path.c_str(), st ? st : &local) == 0;
}

// Writes all of `text` to `fd`, riding out short writes and signals.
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

// Writes `text` into a new file `path` and syncs it. Removes it on failure.
FileWriteResult WriteNewFile(const std::string& path, std::string_view text, const IoFaultHook& fault) {
    FileWriteResult r;
    int err = Inject(fault, IoStep::CreateTemp, path);
    const int fd = err ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
std::string KeepBackup(const std::string& path, const std::string& backup, const IoFaultHook& fault) {
    const std::string tmp = backup + ".tmp";
    ::unlink(tmp.c_str());
    if (const int err = Inject(fault, IoStep::Backup, backup)) return Describe("cannot back up", path, err);
    if (::link(path.c_str(), tmp.c_str()) != 0) {
        const FileReadResult old = LocalStorageHelper::ReadText(path);
        if (old.status != FileReadResult::Status::Ok) return "cannot back up '" + path + "': cannot read it";
        const FileWriteResult copy = WriteNewFile(tmp, old.text + "\n", fault);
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

FileReadResult LocalStorageHelper::ReadText(const std::string& path, const IoFaultHook& fault) {
    FileReadResult r;
    int err = Inject(fault, IoStep::Read, path);
    const int fd = err ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = err ? err : errno;
        if (err == ENOENT) {
            r.status = FileReadResult::Status::Missing;
        } else {
            r.status = FileReadResult::Status::Error;
            r.error = Describe("cannot open", path, err);
        }
        return r;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileReadResult::Status::Error;
            r.error = Describe("cannot read", path, errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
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

FileWriteResult LocalStorageHelper::WriteTextAtomically(const std::string& path, std::string_view text,
                                                        const AtomicWriteOptions& options) {
    const std::string folder = FolderOf(path);
    const std::string tmp = path + ".tmp";

    FileWriteResult r = WriteNewFile(tmp, text, options.fault);
    if (!r.ok) return r;

    auto fail = [&](std::string error) {
        ::unlink(tmp.c_str());
        r.ok = false;
        r.error = std::move(error);
        return r;
    };

    struct stat st {};
    const bool exists = Exists(path, &st);
    if (exists && !options.moveExistingAsideTo.empty()) {
        const FileWriteResult moved = MoveFileAside(path, options.moveExistingAsideTo, options.fault);
        if (!moved.ok) return fail(moved.error);
    } else if (exists && st.st_size > 0 && !options.backupPath.empty()) {
        // A missing backup costs less than a save that never happens, so a
        // failed backup is reported and the save goes on.
        const std::string error = KeepBackup(path, options.backupPath, options.fault);
        if (!error.empty()) Log::Warning("save backup skipped: " + error);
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

FileWriteResult LocalStorageHelper::MoveFileAside(const std::string& path, const std::string& target,
                                                  const IoFaultHook& fault) {
    FileWriteResult r;
    if (!Exists(path)) {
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

std::string LocalStorageHelper::UnusedName(const std::string& base) {
    std::string name = base;
    for (int i = 1; Exists(name); ++i) name = base + "." + std::to_string(i);
    return name;
}

// ---------------------------------------------------------------------------

struct LocalStorageHelper::Job {
    enum class Kind { Read, Write, MoveAside };
    Kind kind = Kind::Read;
    std::string path;
    std::string text;    // Write: the content without its line feed
    std::string target;  // Write: backup name; MoveAside: aside name
    IoFaultHook fault;

    std::function<void(const FileReadResult&)> onRead;
    std::vector<std::function<void()>> onWritten;
    std::function<void(const FileWriteResult&)> onMoved;

    FileReadResult readResult;
    FileWriteResult writeResult;
    // Set by the lasting storage's answer: whether it came, and its error.
    struct Persisted {
        bool done = false;
        std::string error;
    };
    std::shared_ptr<Persisted> persisted;

    // Declared last: destroying the job waits for its thread first.
    ThreadedTask task;
};

LocalStorageHelper::LocalStorageHelper(Scheduler* scheduler) : _scheduler(scheduler) {}

LocalStorageHelper::~LocalStorageHelper() {
    if (_running) _running->task.Join();
    // Shut-down must not drop the newest state: write what is still waiting.
    for (auto& job : _queue) {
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
    std::vector<std::function<void()>> callbacks;
    for (auto it = _queue.begin(); it != _queue.end(); ++it) {
        if ((*it)->kind == Job::Kind::Write && (*it)->path == path) {
            callbacks = std::move((*it)->onWritten);
            _queue.erase(it);
            break;
        }
    }
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Write;
    job->path = path;
    job->text = std::move(s);
    job->target = std::move(backupPath);
    job->onWritten = std::move(callbacks);
    if (onSuccess) job->onWritten.push_back(std::move(onSuccess));
    Enqueue(std::move(job));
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
    _queue.push_back(std::move(job));
    if (!_running) StartNext();
    if (_scheduler && !_poll.IsActive()) {
        _poll = _scheduler->Step([this](double) {
            Update();
            return IsBusy();
        });
    }
}

void LocalStorageHelper::StartNext() {
    if (_queue.empty()) return;
    _running = std::move(_queue.front());
    _queue.pop_front();
    _running->fault = _fault;
    Job* job = _running.get();
    job->task = ThreadedTask([this, job] { RunJob(*job); });
}

void LocalStorageHelper::RunJob(Job& job) {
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
            auto* q = quarantined(job.path);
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
    while (!_persisting.empty() && _persisting.front()->persisted->done) {
        std::unique_ptr<Job> job = std::move(_persisting.front());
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
    if (!_running || _running->task.keepWaiting()) return;
    _running->task.Join();
    std::unique_ptr<Job> job = std::move(_running);
    if (job->task.Failure()) {
        job->readResult = {FileReadResult::Status::Error, {}, "unexpected failure reading '" + job->path + "'"};
        job->writeResult = {false, false, "unexpected failure on '" + job->path + "'", {}};
    }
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
                durable->Persist([persisted = job->persisted](const std::string& error) {
                    persisted->error = error;
                    persisted->done = true;
                });
                _persisting.push_back(std::move(job));
                FinishPersisted();
                break;
            }
            FinishWrite(*job);
            break;
    }
}

void LocalStorageHelper::Flush() {
    while (_running || !_queue.empty()) {
        if (_running) _running->task.Join();
        Update();
    }
    FinishPersisted();
}

}  // namespace rf
