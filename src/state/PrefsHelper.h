#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rf {

class PreferenceStore;

// Static wrapper of the preference store. Every write is flushed at once.
// Install a store before use (the composition root does; tests install a
// store in a temporary folder).
class PrefsHelper {
public:
    static void Install(PreferenceStore* store);
    static PreferenceStore* Store();

    static void SaveTutorPhaseFinished(int i);
    static int GetTutorPhase();
    static void SaveTutorFinished();
    static bool IsTutorFinished();
    static void SaveLeaveTime(int lastSaveTime);
    static int64_t GetLeaveTime();
    static void SaveMusicEnabled(bool isEnabled);
    static bool IsMusicEnabled();
    static void SaveSoundEnabled(bool isEnabled);
    static bool IsSoundEnabled();
    static void SaveVibro(bool isVibroEnabled);
    static bool IsVibroEnabled();
    static void SaveFirtEntryApp();
    static bool IsFirstEntryApp();
    static void SavePlayerToken(const std::string& token);
    static std::string GetPlayersToken();
    static void SavePushInitialized();
    static bool IsPushInitialized();
    static void SaveLastSession();
    static void DeleteSave();
    static bool CheckFinishedStory(const std::vector<int>& readingStoryArray, int historyStoryId);
};

}  // namespace rf
