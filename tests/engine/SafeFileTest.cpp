/*
 * Checks how SafeFile writes and reads behave when the file system holds something unexpected. The
 * write tests plant a symbolic link at a temporary path before writing, then read the linked file
 * back to show that its content survived. The read tests pass paths that are no regular file, too
 * long or below a plain file, and check which status comes back. Each test works in its own
 * TestTempDir.
 */
#include "engine/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/TestTempDir.h"

namespace rf {
namespace {

using rf::testing::TestTempDir;

// A link planted where the writer puts its temporary file must be replaced,
// never followed: the file it points at keeps its content.
struct PlantedLinkCase {
    const char* name;
    const char* file;  // what is written
    // Receives the final path, not the temporary one, so each case goes through its own public way
    // of saving.
    std::function<void(const std::filesystem::path&)> write;
};

class SafeFilePlantedLink : public ::testing::TestWithParam<PlantedLinkCase> {};

TEST_P(SafeFilePlantedLink, TheLinkedFileIsNotTouched) {
    TestTempDir dir;
    const auto victim = dir / "victim";
    TestTempDir::Write(victim, "keep me");
    const auto target = dir / GetParam().file;
    std::filesystem::path tmp = target;
    // Appends to the file name itself, giving "saves.tmp" beside "saves"; the / operator would
    // name a child of it.
    tmp += ".tmp";
    std::filesystem::create_symlink(victim, tmp);

    GetParam().write(target);

    EXPECT_EQ(TestTempDir::Read(victim), "keep me");
    // symlink_status looks at the entry itself. A status that follows links would also accept a
    // target that had become a link to the victim.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
    EXPECT_NE(TestTempDir::Read(target), "keep me");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SafeFilePlantedLink,
    ::testing::Values(PlantedLinkCase{"Save", "saves",
                                      [](const std::filesystem::path& p) {
                                          // A failed ASSERT here leaves only the lambda, so the
                                          // checks in the test body still run.
                                          ASSERT_TRUE(SafeFile::WriteAtomically(p.string(), "new text\n").ok);
                                      }},
                      PlantedLinkCase{"Preferences", "prefs.json",
                                      [](const std::filesystem::path& p) {
                                          PreferenceStore store(p);
                                          store.SetInt("a", 1);
                                          ASSERT_TRUE(store.Save());
                                      }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SafeFile, ALinkInPlaceOfTheBackupsTemporaryFileIsNotFollowedEither) {
    TestTempDir dir;
    const auto victim = dir / "victim";
    TestTempDir::Write(victim, "keep me");
    const std::string saves = (dir / "saves").string();
    // The first write gives the second one something to back up; the link is planted only after
    // it.
    ASSERT_TRUE(SafeFile::WriteAtomically(saves, "first\n").ok);
    std::filesystem::create_symlink(victim, dir / "saves.bak.tmp");
    AtomicWriteOptions options;
    options.backupPath = saves + ".bak";
    ASSERT_TRUE(SafeFile::WriteAtomically(saves, "second\n", options).ok);
    EXPECT_EQ(TestTempDir::Read(victim), "keep me");
    EXPECT_EQ(TestTempDir::Read(dir / "saves.bak"), "first\n");
    EXPECT_EQ(TestTempDir::Read(dir / "saves"), "second\n");
}

// A device without an end would be read until memory runs out, a FIFO
// without a writer would block for ever: both are refused at once, and out
// of reach is not damaged.
TEST(SafeFile, ReadTakesRegularFilesOnly) {
    TestTempDir dir;
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    for (const std::string& path : {std::string("/dev/zero"), fifo, (dir / "folder").string()}) {
        const FileReadResult r = SafeFile::Read(path, 1000);
        EXPECT_EQ(r.status, FileReadResult::Status::Unavailable) << path;
        EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    }
}

TEST(SafeFile, ReadStopsAtItsLimit) {
    TestTempDir dir;
    // 1001 bytes on disk: a limit of 1000 is one short and gives Error, while 1001 just fits.
    TestTempDir::Write(dir / "f", std::string(1000, 'x') + "\n");
    EXPECT_EQ(SafeFile::Read((dir / "f").string(), 1000).status, FileReadResult::Status::Error);
    const FileReadResult fits = SafeFile::Read((dir / "f").string(), 1001);
    EXPECT_EQ(fits.status, FileReadResult::Status::Ok);
    // The final newline counts towards the limit but is not part of the returned text.
    EXPECT_EQ(fits.text, std::string(1000, 'x'));
}

TEST(SafeFile, AFileBelowSomethingThatIsNoFolderIsMissing) {
    TestTempDir dir;
    TestTempDir::Write(dir / "plain", "x");
    // POSIX reports a path below a plain file as ENOTDIR, not ENOENT; both have to mean Missing.
    EXPECT_EQ(SafeFile::Read((dir / "plain" / "prefs.json").string(), 10).status, FileReadResult::Status::Missing);
}

}  // namespace
}  // namespace rf
