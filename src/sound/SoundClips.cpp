/*
 * Converts between effects and the fields of a clip set that leaves out the minion voices, and
 * fills such a set from a bank by name.
 */
#include "sound/SoundClips.h"

#include <stdexcept>
#include <string>

#include "sound/Audio.h"
#include "sound/ClipBank.h"
#include "sound/SynthClips.h"

namespace rf {

std::string_view SoundClips::FieldClipName(int field) {
    if (field < 0 || field >= kEffectFields) {
        throw std::out_of_range("effect field " + std::to_string(field) + " does not exist");
    }
    const Audio audio = AudioOf(field);
    return audio == Audio::rocket_stage_build ? std::string_view("stage_build") : AudioName(audio);
}

// Values after the minion block move down by its length: special_golden, 19, becomes field 12,
// while 12 to 18 give -1.
int SoundClips::FieldOf(Audio audio) {
    const auto value = static_cast<int>(audio);
    const int firstMinion = static_cast<int>(Audio::minion_1);
    if (value < firstMinion) return value;
    if (value < firstMinion + kMinionSoundCount) return -1;
    return value - kMinionSoundCount;
}

// Undoes FieldOf for fields 0 to 16, without a range check of its own.
Audio SoundClips::AudioOf(int field) {
    const int firstMinion = static_cast<int>(Audio::minion_1);
    return static_cast<Audio>(field < firstMinion ? field : field + kMinionSoundCount);
}

SoundClips SoundClips::FromBank(const ClipBank& bank) {
    SoundClips clips;
    for (int i = 0; i < kEffectFields; ++i) {
        clips.effects[static_cast<std::size_t>(i)] = bank.Find(FieldClipName(i));
    }
    // The first gap ends the list, which keeps index k - 1 matched to minion_k.
    for (int k = 1;; ++k) {
        auto clip = bank.Find("minion_" + std::to_string(k));
        if (clip == nullptr) break;
        clips.minionSounds.push_back(std::move(clip));
    }
    clips.MainMusic = bank.Find(kMainMusicClip);
    return clips;
}

}  // namespace rf
