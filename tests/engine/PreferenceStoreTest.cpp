/*
 * Checks a store of int and string preferences kept in one JSON file, chiefly by closing a store
 * and opening another on the same path, so that what is read back can only have come from disk.
 * The fixture gives each test its own temporary folder and a fixed clock; the clock matters
 * because the name given to a damaged file contains the time. Loading, clearing leftovers and
 * setting damaged files aside all happen while a store is being constructed, so tests prepare the
 * folder and start capturing the log before that point.
 */
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/Clock.h"
#include "engine/TestLogCapture.h"
#include "engine/TestTempDir.h"

namespace rf {
namespace {

using rf::testing::TestLogCapture;
using rf::testing::TestTempDir;

class PreferenceStoreFile : public ::testing::Test {
protected:
    void SetUp() override { Clock::Install(&clock); }
    // Clock holds a pointer to a member of this fixture, so it is taken back here, before the
    // members are destroyed.
    void TearDown() override { Clock::Install(nullptr); }

    std::filesystem::path File() const { return dir / "prefs.json"; }

    // These seconds reappear in the expected names of files set aside, such as
    // prefs.json.damaged-1700000123; change them together.
    FakeClock clock{1'700'000'123};
    TestTempDir dir;
};

TEST_F(PreferenceStoreFile, ValuesSurviveReopening) {
    {
        PreferenceStore store(File());
        store.SetInt("tutor_phase_key", 2);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        // The quote, backslash and newline must be escaped in JSON and the non-ASCII letter must
        // pass unchanged, so writing and reading have to be exact inverses.
        store.SetString("player_token", "tök\"en\\ with\nnewline");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("tutor_phase_key", -1), 2);
    EXPECT_EQ(reopened.GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reopened.GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reopened.GetString("player_token"), "tök\"en\\ with\nnewline");
    EXPECT_TRUE(reopened.HasKey("empty"));
    // A stored empty string counts as a value: the fallback is for absent keys only.
    EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
}

TEST_F(PreferenceStoreFile, TheFileHoldsIntsAndStringsSections) {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    store.SetString("b", "x");
    ASSERT_TRUE(store.Save());
    const std::string text = TestTempDir::Read(File());
    EXPECT_NE(text.find("\"ints\""), std::string::npos);
    EXPECT_NE(text.find("\"strings\""), std::string::npos);
}

TEST_F(PreferenceStoreFile, AbsentKeysGiveTheDefault) {
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("nothing"));
    EXPECT_EQ(store.GetInt("nothing", 7), 7);
    EXPECT_EQ(store.GetString("nothing", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(File()));  // opening writes nothing
}

TEST_F(PreferenceStoreFile, UnsavedChangesAreNotOnDisk) {
    {
        PreferenceStore store(File());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
        // Set after the last Save and then dropped with the store: destroying a store must not
        // write, so the file still says 1.
        store.SetInt("a", 2);
    }
    EXPECT_EQ(PreferenceStore(File()).GetInt("a", 0), 1);
}

TEST_F(PreferenceStoreFile, AKeyHoldsOneKindOfValue) {
    PreferenceStore store(File());
    store.SetString("k", "text");
    // Setting one kind removes the other kind's entry under the same key. Were the old entry left
    // in its section, the reopened store below would find both an int and a string for "k".
    store.SetInt("k", 5);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetInt("k", 0), 5);
    store.SetString("k", "again");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    ASSERT_TRUE(store.Save());
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetString("k"), "again");
    EXPECT_EQ(reopened.GetInt("k", -1), -1);
}

TEST_F(PreferenceStoreFile, DeleteKeyAndDeleteAllPersist) {
    {
        PreferenceStore store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        store.DeleteKey("a");
        // Deleting an absent key does nothing, and the Save after it still succeeds.
        store.DeleteKey("never-there");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(File());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(PreferenceStoreFile, ReplacingLeavesNoTemporaryFiles) {
    PreferenceStore store(File());
    for (int i = 0; i < 5; ++i) {
        store.SetInt("n", i);
        ASSERT_TRUE(store.Save());
    }
    // The whole listing is compared, so one stray temporary file fails the test. The .bak comes
    // from replacing an existing file: after a single save, as in the next test, there is only
    // prefs.json.
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST_F(PreferenceStoreFile, LeftoverOfAnInterruptedWriteIsRemovedAndTheRealFileKept) {
    {
        PreferenceStore store(File());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    // What a crash between writing the temporary file and the rename leaves.
    TestTempDir::Write(dir / "prefs.json.tmp-99999", "{\"ints\":{\"a\":");
    // Opening alone clears the leftover; no Save is needed.
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreFile, SaveFailureIsReportedAndValuesStayInMemory) {
    // A regular file in place of the parent folder makes the write fail whatever the user's
    // rights, which a read-only folder would not do for root.
    TestTempDir::Write(dir / "blocker", "a file where a folder should be");
    const auto file = dir / "blocker" / "prefs.json";
    TestLogCapture log;
    PreferenceStore store(file);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a", 0), 1);
    // The capture began before the store was opened, so this one warning covers both steps:
    // opening an unreachable path adds none of its own.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos);
}

TEST_F(PreferenceStoreFile, AFailedReplaceIsLoggedWithItsReason) {
    // Opened while the path is still free, so that the failure comes from replacing the file and
    // not from loading it. The directory made next takes the name prefs.json itself, and renaming
    // a file onto a directory gives EISDIR.
    PreferenceStore store(File());
    // Something the rename cannot replace appears after the store was read.
    std::filesystem::create_directories(File() / "in-the-way");
    TestLogCapture log;
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string& line = log.lines[0].text;
    EXPECT_NE(line.find(std::strerror(EISDIR)), std::string::npos) << line;
    // "Success" is glibc's text for errno 0, which would show up if the error were lost before the
    // message was built.
    EXPECT_EQ(line.find("Success"), std::string::npos) << line;
}

TEST(PreferenceStoreInMemory, WorksWithoutAFile) {
    PreferenceStore store = PreferenceStore::InMemory();
    EXPECT_TRUE(store.IsInMemory());
    store.SetInt("a", 3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("a", 0), 3);
}

// --- damaged files ---

struct DamageCase {
    const char* name;
    const char* content;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PreferenceStoreDamaged : public PreferenceStoreFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferenceStoreDamaged, IsKeptAsideAndReadsAsAbsent) {
    TestTempDir::Write(File(), GetParam().content);
    TestLogCapture log;
    PreferenceStore store(File());

    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    const std::string aside = "prefs.json.damaged-1700000123";
    // The damaged file is moved, not copied: nothing is left under the original name until the
    // next Save.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{aside});
    EXPECT_EQ(TestTempDir::Read(dir / aside), GetParam().content);
    EXPECT_EQ(store.KeptAsidePath(), dir / aside);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines[0].text.find(File().string()), std::string::npos);
    EXPECT_NE(log.lines[0].text.find(aside), std::string::npos);

    // The store goes on working and writes a clean file.
    store.SetInt("b", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(File()).GetInt("b", 0), 1);
}

// An empty file counts as damaged, unlike a missing one. Numbers are not bent to fit: 3000000000
// is above the int32 maximum of 2147483647, and 1.5 is not cut to 1. In either case "a" reads as
// absent and the test gets its default, 9.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, PreferenceStoreDamaged,
                         ::testing::Values(DamageCase{"empty_file", ""}, DamageCase{"cut_short", "{\"ints\":{\"a\":1"},
                                           DamageCase{"garbage", "\x01\x02\xff not json"},
                                           DamageCase{"array", "[1,2,3]"},
                                           DamageCase{"ints_not_an_object", "{\"ints\":5,\"strings\":{}}"},
                                           DamageCase{"int_as_text", "{\"ints\":{\"a\":\"1\"},\"strings\":{}}"},
                                           DamageCase{"int_too_big", "{\"ints\":{\"a\":3000000000},\"strings\":{}}"},
                                           DamageCase{"int_fraction", "{\"ints\":{\"a\":1.5},\"strings\":{}}"},
                                           DamageCase{"string_as_number", "{\"ints\":{},\"strings\":{\"a\":1}}"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PreferenceStoreFile, ReadableEntriesOfADamagedFileAreKept) {
    // The file is valid JSON with one entry of the wrong type. Only that entry is dropped, yet the
    // file is still set aside with a warning, so the original text of "bad" is not lost.
    TestTempDir::Write(File(), R"({"ints":{"tutor_phase_key":1,"bad":"x"},"strings":{"player_token":"abc"}})");
    TestLogCapture log;
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("tutor_phase_key", 0), 1);
    EXPECT_EQ(store.GetString("player_token"), "abc");
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_FALSE(store.KeptAsidePath().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PreferenceStoreFile, TwoDamagedFilesInOneSecondAreBothKept) {
    TestTempDir::Write(File(), "first");
    { PreferenceStore store(File()); }
    // The first store moved its file away, so this creates a new one. The clock has not advanced,
    // so the plain name is already taken and the second file gets the suffix -2 instead of
    // overwriting the first.
    TestTempDir::Write(File(), "second");
    TestLogCapture log;
    { PreferenceStore store(File()); }
    EXPECT_EQ(TestTempDir::Read(dir / "prefs.json.damaged-1700000123"), "first");
    EXPECT_EQ(TestTempDir::Read(dir / "prefs.json.damaged-1700000123-2"), "second");
}

}  // namespace
}  // namespace rf
