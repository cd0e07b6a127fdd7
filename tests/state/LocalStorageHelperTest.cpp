/*
 * Exercises file saving at two levels: the static calls that read, replace or move a file at once,
 * and the queued requests that do the same work on a worker. Queued work reports back only when
 * the test drives frames, through Update, a Scheduler or Flush. Failures are injected by a hook
 * that is asked at each IoStep and returns an errno value, or 0 to let the step go on. The tests
 * then look at the files themselves, the callbacks, the write counts and the last error.
 */
#include "state/LocalStorageHelper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/DurableStorage.h"
#include "engine/Scheduler.h"
#include "engine/ThreadedTask.h"
#include "state/SavePipelineTestSupport.h"

namespace rf {
namespace {

using test::FileExists;
using test::ReadAll;
using test::WriteAll;

class LocalStorageTest : public ::testing::Test {
protected:
    // Must stay ahead of the two paths, whose initialisers use it; members are initialised in the
    // order they are declared.
    test::TempFolder dir;
    std::string saves = dir / "saves";
    std::string bak = dir / "saves.bak";

    // Runs frames until the helper is idle (bounded, so a hang fails the test).
    void RunFrames(LocalStorageHelper& storage) {
        // 5000 rounds of 200 microseconds give the worker at least one second of sleeping time
        // before the test gives up.
        for (int i = 0; i < 5000 && storage.IsBusy(); ++i) {
            storage.Update();
            ::usleep(200);
        }
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_FALSE(storage.IsBusy());
    }
};

struct ReadCase {
    const char* name;
    const char* content;  // nullptr: no file
    FileReadResult::Status status;
    const char* text;
};

class LocalStorageReadTest : public LocalStorageTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LocalStorageReadTest, ReadsTheLineWithoutItsLineFeed) {
    const ReadCase& c = GetParam();
    // A null content leaves the file absent, while an empty string creates a file of zero length;
    // the two must give different statuses.
    if (c.content) WriteAll(saves, c.content);
    const FileReadResult r = LocalStorageHelper::ReadText(saves);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.text, c.text);
}

// A lone line feed counts as Empty, because nothing is left once it is taken off. With or without
// the line feed, "QUJD" reads as the same text.
INSTANTIATE_TEST_SUITE_P(Files, LocalStorageReadTest,
                         ::testing::Values(ReadCase{"Missing", nullptr, FileReadResult::Status::Missing, ""},
                                           ReadCase{"Empty", "", FileReadResult::Status::Empty, ""},
                                           ReadCase{"OnlyLineFeed", "\n", FileReadResult::Status::Empty, ""},
                                           ReadCase{"Line", "QUJD\n", FileReadResult::Status::Ok, "QUJD"},
                                           // A cut-off file keeps its last character, so decoding can tell.
                                           ReadCase{"NoLineFeed", "QUJD", FileReadResult::Status::Ok, "QUJD"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LocalStorageTest, UnreadableFileIsUnavailableNotMissingNorDamaged) {
    // No file is created first, so the injected EACCES has to win over Missing. A caller that took
    // an unreadable save for a missing one could start afresh over it.
    const FileReadResult r = LocalStorageHelper::ReadText(
        saves, [](IoStep s, const std::string&) { return s == IoStep::Read ? EACCES : 0; });
    EXPECT_EQ(r.status, FileReadResult::Status::Unavailable);
    EXPECT_NE(r.error.find("saves"), std::string::npos);
}

TEST_F(LocalStorageTest, ReplacesTheFileAndKeepsThePreviousOneAsBackup) {
    AtomicWriteOptions options;
    options.backupPath = bak;
    ASSERT_TRUE(LocalStorageHelper::WriteTextAtomically(saves, "first\n", options).ok);
    EXPECT_FALSE(FileExists(bak)) << "nothing to back up on the first save";
    // From here each save moves the backup on by one: after "second" it holds "first", after
    // "third" it holds "second".
    ASSERT_TRUE(LocalStorageHelper::WriteTextAtomically(saves, "second\n", options).ok);
    EXPECT_EQ(ReadAll(saves), "second\n");
    EXPECT_EQ(ReadAll(bak), "first\n");
    ASSERT_TRUE(LocalStorageHelper::WriteTextAtomically(saves, "third\n", options).ok);
    EXPECT_EQ(ReadAll(bak), "second\n");
    // Both the save and its backup may leave no temporary file behind, so each prefix is looked
    // for separately.
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "saves.tmp").empty());
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "saves.bak.tmp").empty());
}

TEST_F(LocalStorageTest, AnEmptyFileNeverReplacesTheBackup) {
    WriteAll(bak, "good\n");
    // A file of zero length exists but holds nothing worth keeping; backing it up would destroy
    // the last good copy.
    WriteAll(saves, "");
    AtomicWriteOptions options;
    options.backupPath = bak;
    ASSERT_TRUE(LocalStorageHelper::WriteTextAtomically(saves, "new\n", options).ok);
    EXPECT_EQ(ReadAll(bak), "good\n");
    EXPECT_EQ(ReadAll(saves), "new\n");
}

TEST_F(LocalStorageTest, AFailedBackupDoesNotCostTheSave) {
    test::LogCapture log;
    WriteAll(saves, "old\n");
    AtomicWriteOptions options;
    options.backupPath = bak;
    // Only the backup step fails; the steps that write and rename the new file go on as usual.
    options.fault = [](IoStep s, const std::string&) { return s == IoStep::Backup ? ENOSPC : 0; };
    const FileWriteResult r = LocalStorageHelper::WriteTextAtomically(saves, "new\n", options);
    EXPECT_TRUE(r.ok) << "a missing backup must not cost the save";
    EXPECT_EQ(ReadAll(saves), "new\n");
    EXPECT_FALSE(FileExists(bak));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "backup"));
}

// One step of the atomic write that fails, the errno it fails with and what is then on disk.
struct FaultCase {
    const char* name;
    IoStep step;
    int error;
    bool replaced;  // the new text is in place despite the failure
};

class LocalStorageFaultTest : public LocalStorageTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LocalStorageFaultTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const FaultCase& c = GetParam();
    WriteAll(saves, "old\n");
    AtomicWriteOptions options;
    options.backupPath = bak;
    // The hook captures the case by reference, which works because the write below finishes before
    // the test returns.
    options.fault = [&](IoStep s, const std::string&) { return s == c.step ? c.error : 0; };
    const FileWriteResult r = LocalStorageHelper::WriteTextAtomically(saves, "new\n", options);
    EXPECT_FALSE(r.ok);
    // ok and replaced are separate answers: a write can fail as a whole although the new text is
    // already under the final name.
    EXPECT_EQ(r.replaced, c.replaced);
    // The message has to carry the system's own wording for the errno, so the cause can be read
    // from it.
    EXPECT_NE(r.error.find(std::strerror(c.error)), std::string::npos) << r.error;
    EXPECT_EQ(ReadAll(saves), c.replaced ? "new\n" : "old\n");
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "saves.tmp").empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, LocalStorageFaultTest,
                         ::testing::Values(FaultCase{"NoPermission", IoStep::CreateTemp, EACCES, false},
                                           FaultCase{"DiskFull", IoStep::Write, ENOSPC, false},
                                           FaultCase{"SyncFails", IoStep::SyncFile, EIO, false},
                                           FaultCase{"RenameFails", IoStep::Rename, EROFS, false},
                                           FaultCase{"FolderSyncFails", IoStep::SyncFolder, EIO, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LocalStorageTest, ReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a 0555 folder; the injected twin above covers it";
    WriteAll(saves, "old\n");
    ::chmod(dir.Path().c_str(), 0555);
    // A real refusal by the system, with no hook. The mode is put back straight after the write,
    // since removing anything from the folder later needs write permission on it.
    const FileWriteResult r = LocalStorageHelper::WriteTextAtomically(saves, "new\n");
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadAll(saves), "old\n");
}

TEST_F(LocalStorageTest, CompletionRunsOnTheMainThreadOnALaterFrame) {
    Scheduler scheduler;
    // With a scheduler passed in, Advance drives the helper and the test never calls Update
    // itself.
    LocalStorageHelper storage(&scheduler);
    int written = 0;
    storage.WriteString(saves, "abc", [&] { ++written; });
    // The worker may finish at once; the action still waits for a frame.
    ::usleep(20000);
    EXPECT_EQ(written, 0);
    // Stops at the first callback, or after 1000 frames if none comes.
    for (int i = 0; i < 1000 && written == 0; ++i) {
        scheduler.Advance(1.0 / 60);
        ::usleep(200);
    }
    EXPECT_EQ(written, 1);
    EXPECT_EQ(ReadAll(saves), "abc\n");
}

// Without threads (the browser) the file work runs in the next frame's poll
// on the main thread; the save still keeps its backup and reads back.
TEST_F(LocalStorageTest, WithoutThreadsTheWorkRunsInTheNextFramesPoll) {
    // This switch is static and so outlives the test. It is put back below, and the checks in
    // between use EXPECT, which does not return early and leave threads off for later tests.
    ThreadedTask::SetThreadsAvailable(false);
    Scheduler scheduler;
    LocalStorageHelper storage(&scheduler);
    int written = 0;
    storage.WriteString(saves, "one", [&] { ++written; });
    // The request itself touches no file; the work waits for the next frame.
    EXPECT_FALSE(FileExists(saves));
    scheduler.Advance(1.0 / 60);
    EXPECT_EQ(written, 1);
    storage.WriteString(
        saves, "two", [&] { ++written; }, bak);
    std::string read;
    // Asked for right after the second write and without waiting for it. Reading "two" shows that
    // the requests are carried out in order.
    storage.ReaderStringFileAsync(
        saves, [&](const std::string& text) { read = text; }, nullptr);
    // Three frames are enough for the queued write and the read behind it.
    for (int i = 0; i < 3; ++i) scheduler.Advance(1.0 / 60);
    ThreadedTask::SetThreadsAvailable(true);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(read, "two");
    EXPECT_EQ(ReadAll(bak), "one\n");
}

// Lasting storage that answers when the test says so, as the browser's
// database does some time after the request.
class HeldStorage final : public IDurableStorage {
public:
    // Keeps the callback instead of running it, so a write stays unfinished until the test calls
    // Answer.
    void Persist(std::function<void(const std::string&)> done) override { pending.push_back(std::move(done)); }
    void Answer(const std::string& error) {
        // Answers the oldest request and needs at least one to be pending. The callback is taken
        // out of the list before it runs, so it may call Persist again without disturbing the list
        // under it.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(error);
    }
    std::vector<std::function<void(const std::string&)>> pending;
};

TEST_F(LocalStorageTest, AWriteCountsOnlyOnceTheLastingStorageHasTakenIt) {
    HeldStorage held;
    // Installed for the whole process through a pointer to a local, so it has to be uninstalled
    // before this test ends.
    DurableStorage::Install(&held);
    LocalStorageHelper storage;
    int written = 0;
    storage.WriteString(saves, "one", [&] { ++written; });
    storage.Flush();
    EXPECT_EQ(ReadAll(saves), "one\n");
    // The file is complete on disk, yet the write is still open: no callback has run and the
    // helper stays busy until the storage answers.
    ASSERT_EQ(held.pending.size(), 1u);
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(storage.IsBusy());
    held.Answer("");
    storage.Update();
    EXPECT_EQ(written, 1);
    EXPECT_EQ(storage.SucceededWriteCount(), 1);
    EXPECT_FALSE(storage.IsBusy());

    // Refused: not counted, the error is kept, and the next save tries again.
    storage.WriteString(saves, "two", [&] { ++written; });
    storage.Flush();
    held.Answer("QuotaExceededError");
    storage.Update();
    // From here no storage holds writes back, so the third save finishes within Flush, without an
    // Answer or an Update.
    DurableStorage::Install(nullptr);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(storage.FailedWriteCount(), 1);
    EXPECT_NE(storage.LastWriteError().find("QuotaExceededError"), std::string::npos);
    storage.WriteString(saves, "three", [&] { ++written; });
    storage.Flush();
    EXPECT_EQ(written, 2);
    // A successful write clears the error left by the refused one.
    EXPECT_TRUE(storage.LastWriteError().empty());
}

TEST_F(LocalStorageTest, ANewerWriteSupersedesOneThatHasNotStarted) {
    LocalStorageHelper storage;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    // Atomic because the hook that counts with it runs on the worker while the test goes on.
    std::atomic<int> created{0};
    storage.SetFaultHook([&](IoStep s, const std::string&) {
        // The step is tested first, so only CreateTemp steps are counted. The first one blocks and
        // later ones pass straight through.
        if (s == IoStep::CreateTemp && created++ == 0) gate.wait();  // hold the first writer
        return 0;
    });
    std::vector<int> done;
    storage.WriteString(
        saves, "one", [&] { done.push_back(1); }, bak);
    storage.WriteString(
        saves, "two", [&] { done.push_back(2); }, bak);
    storage.WriteString(
        saves, "three", [&] { done.push_back(3); }, bak);
    // Released only after all three requests are made. Opened earlier, the gate could let "two" be
    // written before "three" replaces it in the queue.
    release.set_value();
    RunFrames(storage);
    EXPECT_EQ(ReadAll(saves), "three\n");
    EXPECT_EQ(ReadAll(bak), "one\n") << "'two' never reached the disk";
    // Two writes for three requests: "one" was under way and "three" took the place of "two".
    EXPECT_EQ(storage.SucceededWriteCount(), 2);
    // The callback of the superseded request still runs, and in its place, because newer text has
    // reached the file.
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
}

TEST_F(LocalStorageTest, AFailedWriteIsRetriedByTheNextRequest) {
    test::LogCapture log;
    LocalStorageHelper storage;
    WriteAll(saves, "old\n");
    // Read by the hook through a reference, so the test can switch the failure off later.
    bool fail = true;
    storage.SetFaultHook([&](IoStep s, const std::string&) { return fail && s == IoStep::Write ? ENOSPC : 0; });
    bool written = false;
    storage.WriteString(saves, "new", [&] { written = true; });
    RunFrames(storage);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(saves), "old\n");
    EXPECT_EQ(storage.FailedWriteCount(), 1);
    EXPECT_NE(storage.LastWriteError().find("No space left"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No space left"));

    // Changed only once RunFrames has left the helper idle, as the worker reads this flag during a
    // write.
    fail = false;
    storage.SetFaultHook([&](IoStep s, const std::string&) { return fail && s == IoStep::Write ? ENOSPC : 0; });
    storage.WriteString(saves, "newer", [&] { written = true; });
    RunFrames(storage);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadAll(saves), "newer\n");
    EXPECT_TRUE(storage.LastWriteError().empty());
}

// A text made on the worker: what it makes is written; should it throw, the
// write fails with its reason, the old file stays, and the worker goes on
// with the next request.
TEST_F(LocalStorageTest, AWriteWhoseTextIsMadeOnTheWorkerFailsCleanlyWhenTheMakingThrows) {
    test::LogCapture log;
    LocalStorageHelper storage;
    WriteAll(saves, "old\n");
    const std::thread::id main = std::this_thread::get_id();
    // Starts as the main thread's id, so the last check also fails if the making function never
    // ran.
    std::thread::id madeOn = main;
    // The exception is thrown on the worker and must become a failed write there; one that escaped
    // a thread would end the process.
    storage.WriteMadeString(
        saves, []() -> std::string { throw std::runtime_error("no randomness"); }, nullptr, bak);
    RunFrames(storage);
    EXPECT_EQ(ReadAll(saves), "old\n");
    EXPECT_EQ(storage.FailedWriteCount(), 1);
    EXPECT_NE(storage.LastWriteError().find("no randomness"), std::string::npos) << storage.LastWriteError();

    bool written = false;
    storage.WriteMadeString(
        saves,
        [&] {
            madeOn = std::this_thread::get_id();
            return std::string("made");
        },
        [&] { written = true; }, bak);
    RunFrames(storage);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadAll(saves), "made\n");
    // The failed attempt changed nothing, so the file backed up by this first successful write is
    // still the old one.
    EXPECT_EQ(ReadAll(bak), "old\n");
    EXPECT_NE(madeOn, main) << "the text was made on the worker";
}

TEST_F(LocalStorageTest, ADamagedFileThatCouldNotBeMovedIsNeverOverwritten) {
    LocalStorageHelper storage;
    WriteAll(saves, "damaged\n");
    const std::string aside = dir / "saves.damaged-1";
    bool blockMove = true;
    // Only the move fails. The write that follows would succeed by itself, so its failure shows
    // that it is held back on purpose.
    storage.SetFaultHook(
        [&](IoStep s, const std::string&) { return blockMove && s == IoStep::MoveAside ? EACCES : 0; });
    bool moved = true;
    storage.MoveAside(saves, aside, [&](const FileWriteResult& r) { moved = r.ok; });
    // Queued without waiting for the move's result, so the helper itself has to remember that the
    // file is still unsaved elsewhere.
    storage.WriteString(saves, "new game", nullptr);
    RunFrames(storage);
    EXPECT_FALSE(moved);
    EXPECT_EQ(ReadAll(saves), "damaged\n");
    // Counts the refused write alone; the failed move is reported through its own callback.
    EXPECT_EQ(storage.FailedWriteCount(), 1);

    blockMove = false;
    // No new MoveAside is requested. The write first makes up for the failed move and then puts
    // the new text in place.
    storage.WriteString(saves, "new game", nullptr);
    RunFrames(storage);
    EXPECT_EQ(ReadAll(aside), "damaged\n");
    EXPECT_EQ(ReadAll(saves), "new game\n");
    // The quarantine is over: the next write must not move the good file away.
    storage.WriteString(saves, "later", nullptr);
    RunFrames(storage);
    EXPECT_EQ(ReadAll(saves), "later\n");
    EXPECT_EQ(ReadAll(aside), "damaged\n");
}

TEST_F(LocalStorageTest, ShutDownWritesWhatIsStillQueued) {
    {
        // The inner scope destroys the helper with work still queued, and the destructor has to
        // finish it. Whether "one" reaches the disk in between is left open; only the last text
        // counts.
        LocalStorageHelper storage;
        storage.WriteString(saves, "one", nullptr);
        storage.WriteString(saves, "two", nullptr);
    }
    EXPECT_EQ(ReadAll(saves), "two\n");
}

TEST_F(LocalStorageTest, ReaderReportsTheFailureTextsOfAMissingOrEmptyFile) {
    LocalStorageHelper storage;
    std::vector<std::string> failures;
    std::string success;
    auto fail = [&](const std::string& t) { failures.push_back(t); };
    storage.ReaderStringFileAsync(
        saves, [&](const std::string& t) { success = t; }, fail);
    // Each read is finished before the file is changed again, since the worker would otherwise see
    // the later content.
    RunFrames(storage);
    WriteAll(saves, "");
    storage.ReaderStringFileAsync(
        saves, [&](const std::string& t) { success = t; }, fail);
    RunFrames(storage);
    WriteAll(saves, "QUJD\n");
    storage.ReaderStringFileAsync(
        saves, [&](const std::string& t) { success = t; }, fail);
    RunFrames(storage);
    // A missing file reports a fixed text and an empty one an empty text, so callers can tell them
    // apart. The third read adds no failure.
    EXPECT_EQ(failures, (std::vector<std::string>{"File not found", ""}));
    EXPECT_EQ(success, "QUJD");
}

TEST_F(LocalStorageTest, MovingAsideNeverReplacesAnEarlierKeptFile) {
    const std::string base = dir / "saves.damaged-5";
    WriteAll(saves, "first\n");
    const FileWriteResult a = LocalStorageHelper::MoveFileAside(saves, base);
    WriteAll(saves, "second\n");
    const FileWriteResult b = LocalStorageHelper::MoveFileAside(saves, base);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.path, base);
    // The path in the result tells where the file really went: the wanted name was taken, so ".1"
    // was added.
    EXPECT_EQ(b.path, base + ".1");
    EXPECT_EQ(ReadAll(base), "first\n");
    EXPECT_EQ(ReadAll(base + ".1"), "second\n");
    // The second move has left nothing at the source path, so this call has no file to work on.
    EXPECT_TRUE(LocalStorageHelper::MoveFileAside(saves, base).ok) << "nothing to move is no failure";
}

}  // namespace
}  // namespace rf
