#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "sound/Audio.h"
#include "sound/AudioClip.h"

namespace rf {

class ClipBank;

// The clips a sound manager is given: one per effect other than the minion
// voices (buttop_tap to rocket_stage_build, then special_golden on; see
// FieldOf), the minion voices and the main music. Any of them may be missing
// (nullptr).
struct SoundClips {
    static constexpr int kEffectFields = kAudioCount - kMinionSoundCount;

    std::array<std::shared_ptr<const AudioClip>, kEffectFields> effects{};
    // minionSounds[k - 1] voices minion_k.
    std::vector<std::shared_ptr<const AudioClip>> minionSounds;
    std::shared_ptr<const AudioClip> MainMusic;

    // The clip name each effect field is filled from: the effect's own name,
    // except rocket_stage_build, whose clip is "stage_build".
    static std::string_view FieldClipName(int field);
    // The effect field of a sound, or -1 for a minion voice.
    static int FieldOf(Audio audio);
    static Audio AudioOf(int field);

    // Fills every field from the bank by clip name; the minion voices are
    // "minion_1", "minion_2", ... as long as the bank has them, the music is
    // "main_music".
    static SoundClips FromBank(const ClipBank& bank);
};

}  // namespace rf
