#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace rf {

// Work handed from worker threads to the main thread. Workers Post; the main
// loop calls Drain once per frame, which runs everything posted before the
// call in posting order. Work posted while draining waits for the next frame.
// Workers must be finished (joined) before the queue is destroyed.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread.
    void Post(std::function<void()> action);
    // Main thread. Returns the number of actions run.
    std::size_t Drain();
    std::size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    // Swapped with _pending on Drain so that both keep their capacity.
    std::vector<std::function<void()>> _running;
};

}  // namespace rf
