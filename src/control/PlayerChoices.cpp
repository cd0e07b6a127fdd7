/*
 * Free functions over PrefsHelper and DevicePrefs that hold no state of their own, so each getter
 * reflects what the store holds at that moment. A stored language that is not shipped, or a scale
 * that is not offered, is tolerated and replaced by a fallback when it is looked up or stepped.
 */
#include "control/PlayerChoices.h"

#include <iterator>
#include <string>

#include "engine/i18n/Languages.h"
#include "engine/i18n/Translate.h"
#include "numbers/Utils.h"
#include "state/DevicePrefs.h"
#include "state/PrefsHelper.h"

namespace rf::PlayerChoices {

bool Music() {
    return PrefsHelper::IsMusicEnabled();
}
void SetMusic(bool on) {
    PrefsHelper::SaveMusicEnabled(on);
}
bool Sound() {
    return PrefsHelper::IsSoundEnabled();
}
void SetSound(bool on) {
    PrefsHelper::SaveSoundEnabled(on);
}
bool ReduceMotion() {
    return DevicePrefs::ReduceMotion();
}
void SetReduceMotion(bool reduce) {
    DevicePrefs::SaveReduceMotion(reduce);
}

BuyAmount Amount() {
    return static_cast<BuyAmount>(DevicePrefs::BuyAmount());
}
void SetAmount(BuyAmount amount) {
    DevicePrefs::SaveBuyAmount(static_cast<int>(amount));
}

NumberNotation StepNotation() {
    // The modulo wraps the last of the three notations to the first: 2 + 1 = 3, and 3 % 3 = 0.
    const auto next = static_cast<NumberNotation>((static_cast<int>(Utils::Notation()) + 1) % 3);
    Utils::SetNotation(next);
    DevicePrefs::SaveNotation(std::string(NotationName(next)));
    return next;
}

std::string Language() {
    const std::string stored = DevicePrefs::Language();
    if (Languages::IndexOf(stored) >= 0) return stored;
    return std::string(I18n::SystemLanguage());
}

bool FollowsSystemLanguage() {
    return Languages::IndexOf(DevicePrefs::Language()) < 0;
}

void SetLanguage(const std::string& code) {
    DevicePrefs::SaveLanguage(Languages::IndexOf(code) >= 0 ? code : std::string());
    ApplyLanguage();
}

void ApplyLanguage() {
    I18n::UseLanguage(Language());
}

int UiScalePercent() {
    return DevicePrefs::UiScalePercent();
}

int StepUiScale() {
    const int now = DevicePrefs::UiScalePercent();
    // This start value survives the loop when the stored scale is the last one or not in the list:
    // 100 steps to 125, but 150 goes back to 90.
    int next = kUiScales[0];
    for (std::size_t i = 0; i + 1 < std::size(kUiScales); ++i)
        if (kUiScales[i] == now) next = kUiScales[i + 1];
    DevicePrefs::SaveUiScalePercent(next);
    return next;
}

}  // namespace rf::PlayerChoices
