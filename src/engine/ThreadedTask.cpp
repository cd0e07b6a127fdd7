#include "engine/ThreadedTask.h"

#include <utility>

namespace rf {

ThreadedTask::ThreadedTask(std::function<void()> work) : _state(std::make_shared<State>()) {
    _thread = std::thread([state = _state, work = std::move(work)] {
        try {
            if (work) {
                work();
            }
        } catch (...) {
            // An escaping exception would terminate the game; hand it over.
            state->failure = std::current_exception();
        }
        state->done.store(true, std::memory_order_release);
    });
}

ThreadedTask& ThreadedTask::operator=(ThreadedTask&& other) noexcept {
    if (this != &other) {
        Join();
        _state = std::move(other._state);
        _thread = std::move(other._thread);
    }
    return *this;
}

ThreadedTask::~ThreadedTask() { Join(); }

bool ThreadedTask::keepWaiting() const {
    return _state && !_state->done.load(std::memory_order_acquire);
}

void ThreadedTask::Join() {
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::exception_ptr ThreadedTask::Failure() const {
    // The release store of `done` publishes `failure`.
    if (!_state || !_state->done.load(std::memory_order_acquire)) {
        return nullptr;
    }
    return _state->failure;
}

}  // namespace rf
