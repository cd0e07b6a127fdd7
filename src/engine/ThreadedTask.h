#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace rf {

// One piece of blocking work on its own thread, started at construction.
// The main thread polls keepWaiting() from a frame step and reads the result
// once it is false. Destroying the task waits for the thread.
//
// Where the platform has no threads (SetThreadsAvailable(false), before any
// task starts) the work runs on the polling thread instead, the first time
// keepWaiting() or Join() is called: the next frame's poll.
class ThreadedTask {
public:
    ThreadedTask() = default;
    explicit ThreadedTask(std::function<void()> work);
    ThreadedTask(const ThreadedTask&) = delete;
    ThreadedTask& operator=(const ThreadedTask&) = delete;
    ThreadedTask(ThreadedTask&& other) noexcept = default;
    ThreadedTask& operator=(ThreadedTask&& other) noexcept;
    ~ThreadedTask();

    // True until the work has returned (or thrown). False for an empty task.
    bool keepWaiting() const;
    // Blocks until the work has returned.
    void Join();
    // What the work threw, once it is done; null if it returned normally.
    std::exception_ptr Failure() const;

    static void SetThreadsAvailable(bool available);
    static bool ThreadsAvailable();

private:
    struct State {
        std::atomic<bool> done{false};
        std::exception_ptr failure;
        // Without threads: the work still to run.
        std::function<void()> deferred;
    };
    static void Execute(State& state, const std::function<void()>& work);
    void RunDeferred() const;
    std::shared_ptr<State> _state;
    std::thread _thread;
};

}  // namespace rf
