/*
 * Checks that a task runs its work once, reports completion through keepWaiting and keeps an
 * exception for the caller to collect. The first tests use a worker thread; the fixture further
 * down switches threads off and expects the same results from work run on the calling thread.
 */
#include "engine/ThreadedTask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace rf {
namespace {

using namespace std::chrono_literals;

// Returns silently after ten seconds, so callers check the task's state themselves.
void WaitUntilDone(const ThreadedTask& task) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (task.keepWaiting() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(ThreadedTask, KeepsWaitingUntilTheWorkHasReturned) {
    std::promise<void> release;
    // Holds the work back until set_value, so the first keepWaiting check cannot race with its
    // completion.
    auto gate = release.get_future();
    int result = 0;
    ThreadedTask task([&] {
        gate.wait();
        result = 42;
    });
    std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(task.keepWaiting());
    release.set_value();
    WaitUntilDone(task);
    EXPECT_FALSE(task.keepWaiting());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(task.Failure(), nullptr);
}

TEST(ThreadedTask, WorkRunsOnAnotherThread) {
    std::thread::id workerId;
    {
        // The end of this scope waits for the worker, which makes reading workerId afterwards free
        // of a data race.
        ThreadedTask task([&] { workerId = std::this_thread::get_id(); });
    }
    EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST(ThreadedTask, HandsOverWhatTheWorkThrew) {
    ThreadedTask task([] { throw std::runtime_error("disk gone"); });
    WaitUntilDone(task);
    ASSERT_NE(task.Failure(), nullptr);
    EXPECT_THROW(std::rethrow_exception(task.Failure()), std::runtime_error);
}

TEST(ThreadedTask, DestructionWaitsForTheWork) {
    bool finished = false;
    {
        ThreadedTask task([&] {
            std::this_thread::sleep_for(20ms);
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}

TEST(ThreadedTask, EmptyAndMovedFromTasksDoNotWait) {
    ThreadedTask empty;
    EXPECT_FALSE(empty.keepWaiting());
    ThreadedTask first([] {});
    // The work moves along with the task, leaving first with nothing to wait for.
    ThreadedTask second = std::move(first);
    EXPECT_FALSE(first.keepWaiting());
    second.Join();
    EXPECT_FALSE(second.keepWaiting());
}

// A platform without threads: the work runs on the polling thread at the
// first poll, never in the constructor, and failures are still handed over.
class ThreadedTaskWithoutThreads : public ::testing::Test {
protected:
    // The switch is static and affects every task, so TearDown must restore it for later tests.
    void SetUp() override { ThreadedTask::SetThreadsAvailable(false); }
    void TearDown() override { ThreadedTask::SetThreadsAvailable(true); }
};

TEST_F(ThreadedTaskWithoutThreads, TheWorkRunsOnThePollingThreadAtTheFirstPoll) {
    std::thread::id ranOn;
    int runs = 0;
    ThreadedTask task([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(task.keepWaiting());
    // A second poll must not run the work again.
    EXPECT_FALSE(task.keepWaiting());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ThreadedTaskWithoutThreads, JoinRunsTheWorkAndFailuresAreHandedOver) {
    ThreadedTask task([] { throw std::runtime_error("disk gone"); });
    // Asking for the failure does not start the work; Join does.
    EXPECT_EQ(task.Failure(), nullptr);
    task.Join();
    ASSERT_NE(task.Failure(), nullptr);
    EXPECT_THROW(std::rethrow_exception(task.Failure()), std::runtime_error);
    bool ran = false;
    {
        // Never polled or joined, so its destructor has to run the work.
        ThreadedTask dropped([&] { ran = true; });
    }
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace rf
