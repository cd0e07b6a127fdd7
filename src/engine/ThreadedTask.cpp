/*
 * Runs a callable either on a new thread or at the first poll, recording its end and any exception
 * in a shared State. The constructor picks the mode; both lead to Execute, which writes `failure`
 * before `done`, so readers test `done` first.
 */
#include "engine/ThreadedTask.h"

#include <utility>

namespace rf {

namespace {
std::atomic<bool> gThreadsAvailable{true};
}

void ThreadedTask::SetThreadsAvailable(bool available) {
    gThreadsAvailable.store(available);
}

bool ThreadedTask::ThreadsAvailable() {
    return gThreadsAvailable.load();
}

void ThreadedTask::Execute(State& state, const std::function<void()>& work) {
    try {
        if (work) {
            work();
        }
    } catch (...) {
        // An escaping exception would terminate the game; hand it over.
        state.failure = std::current_exception();
    }
    state.done.store(true, std::memory_order_release);
}

ThreadedTask::ThreadedTask(std::function<void()> work) : _state(std::make_shared<State>()) {
    if (!ThreadsAvailable()) {
        _state->deferred = std::move(work);
        // With no work, RunDeferred would have nothing to execute and keepWaiting() would stay
        // true.
        if (!_state->deferred) _state->done.store(true);
        return;
    }
    // The lambda shares ownership of the State, so moving the task does not disturb what the
    // thread writes to.
    _thread = std::thread([state = _state, work = std::move(work)] { Execute(*state, work); });
}

ThreadedTask& ThreadedTask::operator=(ThreadedTask&& other) noexcept {
    if (this != &other) {
        // Assigning over a joinable std::thread calls std::terminate, so the old work is finished
        // first.
        Join();
        _state = std::move(other._state);
        _thread = std::move(other._thread);
    }
    return *this;
}

ThreadedTask::~ThreadedTask() {
    Join();
}

void ThreadedTask::RunDeferred() const {
    if (!_state || !_state->deferred) return;
    const std::function<void()> work = std::move(_state->deferred);
    // Cleared before the run, so a poll from inside the work cannot start it again.
    _state->deferred = nullptr;
    Execute(*_state, work);
}

bool ThreadedTask::keepWaiting() const {
    RunDeferred();
    return _state && !_state->done.load(std::memory_order_acquire);
}

void ThreadedTask::Join() {
    RunDeferred();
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
