#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/analytics/ILineFile.h"
#include "state/AnalyticsManager.h"

namespace rf {

// The game's analytics service: every event and every set of user
// properties becomes one JSON line in "analytics.log" in the data folder
// (see AnalyticsLogLine). Nothing goes over the network, so neither the app
// id nor the secret key is ever handed to it.
//
// The calling (main) thread only formats the line and queues it; a worker
// thread writes, so no event waits for the disk. Where the platform has no
// threads the calling thread writes the line itself. A problem with the file is
// logged once, by the main thread, on a later call. Destroying the sink
// writes what is still queued.
class AnalyticsLogSink final : public IAnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.log";
    static constexpr std::uintmax_t kMaxFileBytes = 2u * 1024u * 1024u;
    // Beyond this many unwritten lines (a stalled disk) new ones are dropped
    // and counted rather than held in memory.
    static constexpr std::size_t kMaxQueuedLines = 10000;

    // Writes to `dataDir`/analytics.log, rotated past `maxBytes`.
    explicit AnalyticsLogSink(const std::filesystem::path& dataDir, std::uintmax_t maxBytes = kMaxFileBytes);
    // Writes through `file`.
    explicit AnalyticsLogSink(std::unique_ptr<ILineFile> file);
    ~AnalyticsLogSink() override;
    AnalyticsLogSink(const AnalyticsLogSink&) = delete;
    AnalyticsLogSink& operator=(const AnalyticsLogSink&) = delete;

    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
    void SetUserProperties(const std::map<std::string, AnalyticsValue>& properties) override;

    // Blocks until every queued line is written and flushed (shut-down,
    // tests); never on a frame.
    void Flush();
    // Lines dropped because the queue was full.
    std::size_t DroppedCount() const;

private:
    void Enqueue(std::string line);
    void Run();
    // Writes `lines` and flushes; returns the first problem.
    std::string WriteLines(const std::vector<std::string>& lines);
    // Without threads: the caller writes what is queued.
    void WriteQueuedHere();
    void ReportProblem();

    std::unique_ptr<ILineFile> _file;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::vector<std::string> _queued;
    bool _writing = false;
    bool _stop = false;
    std::size_t _dropped = 0;
    // The first problem the worker met, and whether the main thread told it.
    std::string _problem;
    bool _problemReported = false;
    bool _dropReported = false;
    std::thread _worker;
};

}  // namespace rf
