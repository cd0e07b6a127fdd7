/*
 * Queues formatted lines under _mutex and writes them in batches. Enqueue adds to _queued and
 * wakes Run, which swaps the queue out, writes it unlocked through WriteLines and signals _idle
 * when nothing is left. Without a worker thread, WriteQueuedHere does the writing on the caller
 * instead. File problems and drops are kept as state until ReportProblem logs them from the
 * calling side.
 */
#include "control/analytics/AnalyticsLogSink.h"

#include "control/analytics/AnalyticsLogLine.h"
#include "control/analytics/RotatingLogFile.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ThreadedTask.h"

namespace rf {

AnalyticsLogSink::AnalyticsLogSink(const std::filesystem::path& dataDir, std::uintmax_t maxBytes)
    : AnalyticsLogSink(std::make_unique<RotatingLogFile>(dataDir / kFileName, maxBytes)) {}

AnalyticsLogSink::AnalyticsLogSink(std::unique_ptr<ILineFile> file) : _file(std::move(file)) {
    // Started in the body, once the members that Run uses are built.
    if (ThreadedTask::ThreadsAvailable()) _worker = std::thread([this] { Run(); });
}

AnalyticsLogSink::~AnalyticsLogSink() {
    if (!_worker.joinable()) {
        WriteQueuedHere();
        ReportProblem();
        return;
    }
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the worker cannot test it, miss the change and then sleep through
        // the notify.
        _stop = true;
    }
    _wake.notify_one();
    _worker.join();
    ReportProblem();
}

void AnalyticsLogSink::SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    Enqueue(AnalyticsLogLine::Event(Clock::UnixNow(), name, params));
}

void AnalyticsLogSink::SetUserProperties(const std::map<std::string, AnalyticsValue>& properties) {
    Enqueue(AnalyticsLogLine::UserProperties(Clock::UnixNow(), properties));
}

void AnalyticsLogSink::Enqueue(std::string line) {
    {
        std::lock_guard lock(_mutex);
        // Counts only waiting lines; a batch the worker has already swapped out no longer takes up
        // room here.
        if (_queued.size() >= kMaxQueuedLines) {
            ++_dropped;
        } else {
            _queued.push_back(std::move(line));
        }
    }
    if (_worker.joinable()) {
        _wake.notify_one();
    } else {
        WriteQueuedHere();
    }
    ReportProblem();
}

void AnalyticsLogSink::Flush() {
    if (!_worker.joinable()) {
        WriteQueuedHere();
    } else {
        std::unique_lock lock(_mutex);
        // An empty queue is not enough: the worker empties it before writing, so _writing stands
        // for the batch still on its way to the file.
        _idle.wait(lock, [this] { return _queued.empty() && !_writing; });
    }
    ReportProblem();
}

std::size_t AnalyticsLogSink::DroppedCount() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

void AnalyticsLogSink::ReportProblem() {
    std::string problem;
    bool dropped = false;
    {
        // The text is copied under the lock and logged after it, so logging does not hold up the
        // worker. The two flags limit each warning to one per sink.
        std::lock_guard lock(_mutex);
        if (!_problem.empty() && !_problemReported) {
            _problemReported = true;
            problem = _problem;
        }
        if (_dropped > 0 && !_dropReported) {
            _dropReported = true;
            dropped = true;
        }
    }
    if (!problem.empty()) {
        Log::Warning("analytics log: " + problem);
    }
    if (dropped) {
        Log::Warning("analytics log: the writer fell behind; events are being dropped");
    }
}

std::string AnalyticsLogSink::WriteLines(const std::vector<std::string>& lines) {
    std::string firstProblem;
    for (const std::string& line : lines) {
        std::string problem = _file->Append(line);
        // A failed line does not stop the rest; later problems are discarded in favour of the
        // first.
        if (firstProblem.empty()) {
            firstProblem = std::move(problem);
        }
    }
    _file->Flush();
    return firstProblem;
}

void AnalyticsLogSink::WriteQueuedHere() {
    std::vector<std::string> batch;
    // Takes no lock, as it is reached only when there is no worker; calls must then come from one
    // thread.
    batch.swap(_queued);
    std::string problem = WriteLines(batch);
    if (_problem.empty() && !problem.empty()) {
        _problem = std::move(problem);
    }
}

void AnalyticsLogSink::Run() {
    std::vector<std::string> batch;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queued.empty(); });
        // Tests the queue rather than _stop: with three lines waiting at shutdown, the worker
        // writes them, comes round again and only then leaves.
        if (_queued.empty()) {
            // Stopping with nothing left to write.
            break;
        }
        // Leaves the queue empty for callers to fill during the write, and hands it the cleared
        // batch's storage for reuse.
        batch.swap(_queued);
        _writing = true;
        lock.unlock();
        std::string firstProblem = WriteLines(batch);
        batch.clear();
        lock.lock();
        _writing = false;
        if (_problem.empty() && !firstProblem.empty()) {
            _problem = std::move(firstProblem);
        }
        // Lines that arrived during the write keep this silent; the next pass takes them before
        // Flush is woken.
        if (_queued.empty()) {
            _idle.notify_all();
        }
    }
    _idle.notify_all();
}

}  // namespace rf
