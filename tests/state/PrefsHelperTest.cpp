/*
 * Exercises the static preference helper against a real store whose file lives in a temporary
 * folder. The fixture installs a pointer to that store before a test body runs and clears it
 * afterwards, so the helper's calls in fixture tests work on the fixture's own store. Checks look
 * at three levels: the helper's getters, the raw keys in the live store, and a second store opened
 * on the same path. Two tables drive the write and read rules, while the plain tests at the end
 * need no store.
 */
#include "state/PrefsHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/TestTempDir.h"

namespace rf {
namespace {

using rf::testing::TestTempDir;

// PrefsHelper over a store in a temporary folder; reopening the file shows
// what actually reached the disk.
class PrefsHelperTest : public ::testing::Test {
protected:
    // The store is built here, and the helper receives a raw pointer into the optional. Emplacing
    // or resetting the optional while that pointer is installed would leave the helper with a dead
    // object.
    void SetUp() override {
        store.emplace(dir / "prefs.json");
        PrefsHelper::Install(&*store);
    }
    // Runs before the members are destroyed, so the helper lets go of the pointer while the store
    // still exists.
    void TearDown() override { PrefsHelper::Install(nullptr); }

    // Builds a separate store on each call, so a value that only the live store holds in memory
    // does not show up here. Call it after the write being checked.
    PreferenceStore OnDisk() const { return PreferenceStore(dir / "prefs.json"); }

    // Declared before the store, so the folder is created first and removed last.
    TestTempDir dir;
    std::optional<PreferenceStore> store;
};

// Nothing has been stored yet, so these are the getters' fallbacks: switches and first entry start
// on, progress and push start off.
TEST_F(PrefsHelperTest, NewInstallDefaults) {
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), 0);
    EXPECT_FALSE(PrefsHelper::IsTutorFinished());
    EXPECT_EQ(PrefsHelper::GetLeaveTime(), 0);
    EXPECT_TRUE(PrefsHelper::IsMusicEnabled());
    EXPECT_TRUE(PrefsHelper::IsSoundEnabled());
    EXPECT_TRUE(PrefsHelper::IsVibroEnabled());
    EXPECT_TRUE(PrefsHelper::IsFirstEntryApp());
    EXPECT_EQ(PrefsHelper::GetPlayersToken(), "");
    EXPECT_FALSE(PrefsHelper::IsPushInitialized());
}

struct WriteCase {
    const char* name;
    // Kept as a callable because the table is built before a fixture has installed a store; the
    // save itself must wait for the test body.
    std::function<void()> write;
    const char* key;
    int stored;
};

class PrefsHelperWrites : public PrefsHelperTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PrefsHelperWrites, StoresUnderItsKeyAndFlushesAtOnce) {
    GetParam().write();
    // No case stores -99, so as a fallback it tells a missing key from a stored 0, which
    // "music_off" expects.
    EXPECT_EQ(store->GetInt(GetParam().key, -99), GetParam().stored);
    // There is no flush call in between, so this passes only if the save itself wrote the file.
    EXPECT_EQ(OnDisk().GetInt(GetParam().key, -99), GetParam().stored);
}

// Flags are stored as the integers 1 and 0. First entry is the inverted one: saving it stores 0,
// because it records that the first entry is over.
INSTANTIATE_TEST_SUITE_P(
    PrefsHelper, PrefsHelperWrites,
    ::testing::Values(WriteCase{"tutor_phase_1", [] { PrefsHelper::SaveTutorPhaseFinished(1); }, "tutor_phase_key", 1},
                      WriteCase{"tutor_phase_2", [] { PrefsHelper::SaveTutorPhaseFinished(2); }, "tutor_phase_key", 2},
                      WriteCase{"tutor_finished", [] { PrefsHelper::SaveTutorFinished(); }, "key_tutor_finished", 1},
                      WriteCase{"leave_time", [] { PrefsHelper::SaveLeaveTime(1'700'000'000); }, "last_save_time_key",
                                1'700'000'000},
                      WriteCase{"music_off", [] { PrefsHelper::SaveMusicEnabled(false); }, "music_enabled_key", 0},
                      WriteCase{"music_on", [] { PrefsHelper::SaveMusicEnabled(true); }, "music_enabled_key", 1},
                      WriteCase{"sound_off", [] { PrefsHelper::SaveSoundEnabled(false); }, "sound_enabled_key", 0},
                      WriteCase{"sound_on", [] { PrefsHelper::SaveSoundEnabled(true); }, "sound_enabled_key", 1},
                      WriteCase{"vibro_off", [] { PrefsHelper::SaveVibro(false); }, "is_vibro", 0},
                      WriteCase{"vibro_on", [] { PrefsHelper::SaveVibro(true); }, "is_vibro", 1},
                      WriteCase{"first_entry", [] { PrefsHelper::SaveFirtEntryApp(); }, "firtst_entry_app", 0},
                      WriteCase{"push", [] { PrefsHelper::SavePushInitialized(); }, "key_push_initialized", 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct ReadCase {
    const char* name;
    const char* key;
    int stored;
    std::function<bool()> read;
    bool expected;
};

class PrefsHelperReads : public PrefsHelperTest, public ::testing::WithParamInterface<ReadCase> {};

// Switches count as on only for the value 1, whatever else is stored.
TEST_P(PrefsHelperReads, InterpretsStoredValues) {
    // Writes past the helper, which allows values its own savers are not shown to produce, such as
    // 2 or 5.
    store->SetInt(GetParam().key, GetParam().stored);
    EXPECT_EQ(GetParam().read(), GetParam().expected);
}

// "music_2" reads as off although a missing music key reads as on, so the default applies to
// absence and not to odd values.
INSTANTIATE_TEST_SUITE_P(
    PrefsHelper, PrefsHelperReads,
    ::testing::Values(ReadCase{"music_0", "music_enabled_key", 0, PrefsHelper::IsMusicEnabled, false},
                      ReadCase{"music_2", "music_enabled_key", 2, PrefsHelper::IsMusicEnabled, false},
                      ReadCase{"sound_0", "sound_enabled_key", 0, PrefsHelper::IsSoundEnabled, false},
                      ReadCase{"sound_1", "sound_enabled_key", 1, PrefsHelper::IsSoundEnabled, true},
                      ReadCase{"vibro_0", "is_vibro", 0, PrefsHelper::IsVibroEnabled, false},
                      ReadCase{"first_entry_1", "firtst_entry_app", 1, PrefsHelper::IsFirstEntryApp, true},
                      ReadCase{"first_entry_0", "firtst_entry_app", 0, PrefsHelper::IsFirstEntryApp, false},
                      ReadCase{"tutor_finished_2", "key_tutor_finished", 2, PrefsHelper::IsTutorFinished, false},
                      ReadCase{"push_5", "key_push_initialized", 5, PrefsHelper::IsPushInitialized, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Covers both ends of the sign: -5 must come back as -5, whereas widening through an unsigned
// 32-bit value would give 4294967291.
TEST_F(PrefsHelperTest, LeaveTimeIsWidenedWithItsSign) {
    PrefsHelper::SaveLeaveTime(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PrefsHelper::GetLeaveTime(), int64_t{2147483647});
    PrefsHelper::SaveLeaveTime(-5);
    EXPECT_EQ(PrefsHelper::GetLeaveTime(), int64_t{-5});
}

TEST_F(PrefsHelperTest, PlayerTokenRoundTripsThroughTheFile) {
    PrefsHelper::SavePlayerToken("abc.def-123");
    EXPECT_EQ(PrefsHelper::GetPlayersToken(), "abc.def-123");
    EXPECT_EQ(OnDisk().GetString("player_token"), "abc.def-123");
}

TEST_F(PrefsHelperTest, LastSessionIsTheLocalTimeAsText) {
    const char* oldTz = std::getenv("TZ");
    // Copied before the variable is changed, since setenv may invalidate the text getenv returned.
    // An empty copy cannot tell unset from empty, so the restore below tests the old pointer
    // instead.
    const std::string savedTz = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    FakeClock clock(1'700'000'000);  // 2023-11-14 22:13:20 UTC
    // The clock is a local object, so it is uninstalled straight after the one call that needs it.
    Clock::Install(&clock);
    PrefsHelper::SaveLastSession();
    Clock::Install(nullptr);
    if (oldTz) {
        ::setenv("TZ", savedTz.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    // Checked only after the time zone is restored. The expected text has the asctime layout
    // without its closing line break.
    EXPECT_EQ(OnDisk().GetString("LastSession"), "Tue Nov 14 22:13:20 2023");
}

TEST_F(PrefsHelperTest, DeleteSaveErasesEveryKeyOnDisk) {
    PrefsHelper::SaveTutorPhaseFinished(2);
    PrefsHelper::SaveMusicEnabled(false);
    PrefsHelper::SavePlayerToken("t");
    PrefsHelper::DeleteSave();
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), 0);
    EXPECT_TRUE(PrefsHelper::IsMusicEnabled());
    // Reads the keys from a reopened file, because a getter returning its default cannot show
    // whether the key is gone or merely holds that default.
    PreferenceStore disk = OnDisk();
    EXPECT_FALSE(disk.HasKey("tutor_phase_key"));
    EXPECT_FALSE(disk.HasKey("music_enabled_key"));
    EXPECT_FALSE(disk.HasKey("player_token"));
}

TEST(PrefsHelperStory, CheckFinishedStoryLooksForTheId) {
    EXPECT_TRUE(PrefsHelper::CheckFinishedStory({1, 4, 9}, 4));
    EXPECT_FALSE(PrefsHelper::CheckFinishedStory({1, 4, 9}, 5));
    EXPECT_FALSE(PrefsHelper::CheckFinishedStory({}, 0));
}

TEST(PrefsHelperUninstalled, UseWithoutAStoreIsAnError) {
    // Clears the helper explicitly, so the outcome does not depend on which tests ran earlier.
    PrefsHelper::Install(nullptr);
    EXPECT_THROW((void)PrefsHelper::GetTutorPhase(), std::logic_error);
    EXPECT_THROW(PrefsHelper::SaveTutorFinished(), std::logic_error);
}

}  // namespace
}  // namespace rf
