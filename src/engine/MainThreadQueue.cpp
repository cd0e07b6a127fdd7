/*
 * Collects actions under a mutex and runs them in batches on the draining thread.
 */
#include "engine/MainThreadQueue.h"

#include <utility>

namespace rf {

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty std::function throws, so one is dropped here rather than failing later in
    // Drain.
    if (!action) {
        return;
    }
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        if (_pending.empty()) {
            return 0;
        }
        // Swapping keeps the lock short and leaves _pending empty for new posts.
        _running.swap(_pending);
    }
    // Run outside the lock: an action may post again.
    const std::size_t count = _running.size();
    for (auto& action : _running) {
        action();
    }
    _running.clear();
    return count;
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace rf
