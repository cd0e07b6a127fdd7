/*
 * Keeps player settings and progress flags as int or string entries in one shared PreferenceStore.
 * A setter writes its key and saves the store at once; a getter reads through the same pointer and
 * supplies the default that holds until a first write. Flags are ints, and only exactly 1 reads as
 * true. Install has to run first, because the getters and setters throw std::logic_error while no
 * store is set.
 */
#include "state/PrefsHelper.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "engine/Clock.h"
#include "engine/PreferenceStore.h"

namespace rf {

namespace {

// These strings are the stored names. Changing one, even to correct its spelling, makes values
// already saved under it read back as defaults.
constexpr const char* kTutorPhase = "tutor_phase_key";
constexpr const char* kTutorFinished = "key_tutor_finished";
constexpr const char* kLeaveTime = "last_save_time_key";
constexpr const char* kMusicEnabled = "music_enabled_key";
constexpr const char* kSoundEnabled = "sound_enabled_key";
constexpr const char* kVibro = "is_vibro";
constexpr const char* kFirstEntry = "firtst_entry_app";
constexpr const char* kPlayerToken = "player_token";
constexpr const char* kPushInitialized = "key_push_initialized";
constexpr const char* kLastSession = "LastSession";

// A function-local static, so the pointer exists whichever caller comes first. The store is not
// owned here and must outlive its use.
PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}

PreferenceStore& S() {
    PreferenceStore* store = Installed();
    if (store == nullptr) {
        throw std::logic_error("PrefsHelper used before a preference store was installed");
    }
    return *store;
}

void WriteInt(const char* key, int value) {
    auto& store = S();
    store.SetInt(key, value);
    store.Save();
}

}  // namespace

void PrefsHelper::Install(PreferenceStore* store) {
    Installed() = store;
}
PreferenceStore* PrefsHelper::Store() {
    return Installed();
}

void PrefsHelper::SaveTutorPhaseFinished(int i) {
    WriteInt(kTutorPhase, i);
}
int PrefsHelper::GetTutorPhase() {
    return S().GetInt(kTutorPhase, 0);
}

void PrefsHelper::SaveTutorFinished() {
    WriteInt(kTutorFinished, 1);
}
bool PrefsHelper::IsTutorFinished() {
    return S().GetInt(kTutorFinished, 0) == 1;
}

void PrefsHelper::SaveLeaveTime(int lastSaveTime) {
    WriteInt(kLeaveTime, lastSaveTime);
}
// The widening happens after the read, so the range is still that of int. 0 is the answer when no
// time was saved.
int64_t PrefsHelper::GetLeaveTime() {
    return static_cast<int64_t>(S().GetInt(kLeaveTime, 0));
}

void PrefsHelper::SaveMusicEnabled(bool isEnabled) {
    WriteInt(kMusicEnabled, isEnabled ? 1 : 0);
}
// The default of 1 keeps music on until it is switched off; sound and vibration work the same way.
bool PrefsHelper::IsMusicEnabled() {
    return S().GetInt(kMusicEnabled, 1) == 1;
}

void PrefsHelper::SaveSoundEnabled(bool isEnabled) {
    WriteInt(kSoundEnabled, isEnabled ? 1 : 0);
}
bool PrefsHelper::IsSoundEnabled() {
    return S().GetInt(kSoundEnabled, 1) == 1;
}

void PrefsHelper::SaveVibro(bool isVibroEnabled) {
    WriteInt(kVibro, isVibroEnabled ? 1 : 0);
}
bool PrefsHelper::IsVibroEnabled() {
    return S().GetInt(kVibro, 1) == 1;
}

// Writes 0 where the other one-way flags write 1: an absent entry reads as 1, so IsFirstEntryApp
// is true until this has run.
void PrefsHelper::SaveFirtEntryApp() {
    WriteInt(kFirstEntry, 0);
}
bool PrefsHelper::IsFirstEntryApp() {
    return S().GetInt(kFirstEntry, 1) == 1;
}

void PrefsHelper::SavePlayerToken(const std::string& token) {
    auto& store = S();
    store.SetString(kPlayerToken, token);
    store.Save();
}
std::string PrefsHelper::GetPlayersToken() {
    return S().GetString(kPlayerToken, "");
}

void PrefsHelper::SavePushInitialized() {
    WriteInt(kPushInitialized, 1);
}
bool PrefsHelper::IsPushInitialized() {
    return S().GetInt(kPushInitialized, 0) == 1;
}

void PrefsHelper::SaveLastSession() {
    // Local time, in the C library's default date and time form.
    const std::time_t now = static_cast<std::time_t>(Clock::UnixNow());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // string is built from n and is then empty.
    const std::size_t n = std::strftime(text, sizeof text, "%c", &local);
    auto& store = S();
    store.SetString(kLastSession, std::string(text, n));
    store.Save();
}

// Settings and the player token go together with the progress, and the getters fall back to their
// defaults.
void PrefsHelper::DeleteSave() {
    auto& store = S();
    store.DeleteAll();
    store.Save();
}

bool PrefsHelper::CheckFinishedStory(const std::vector<int>& readingStoryArray, int historyStoryId) {
    return std::find(readingStoryArray.begin(), readingStoryArray.end(), historyStoryId) != readingStoryArray.end();
}

}  // namespace rf
