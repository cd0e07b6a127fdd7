#pragma once

#include "control/Purchases.h"
#include "numbers/NumberNotation.h"

namespace rf {

// The player's choices kept in the preference store: music and sound
// ("music_enabled_key", "sound_enabled_key") and this device's comfort
// choices (DevicePrefs). The views read them here and change them here; the
// store is written nowhere else. Applying a choice to what plays or draws
// (the sound manager, the canvas) is the view's.
namespace PlayerChoices {

bool Music();
void SetMusic(bool on);
bool Sound();
void SetSound(bool on);
bool ReduceMotion();
void SetReduceMotion(bool reduce);

// The upgrade popups' bulk amount, shared by all of them.
BuyAmount Amount();
void SetAmount(BuyAmount amount);

// The notation after the one in use (letters, scientific, engineering, and
// round again): put in use, stored, and returned.
NumberNotation StepNotation();

// The language on screen: the stored choice if it is a shipped one, else
// the system's (I18n::SystemLanguage). Put in use at start and by
// SetLanguage; "" follows the system again.
std::string Language();
bool FollowsSystemLanguage();
void SetLanguage(const std::string& code);
void ApplyLanguage();

// The screen scales offered, in the order the choice steps through them.
inline constexpr int kUiScales[] = {90, 100, 125, 150};
int UiScalePercent();
// The scale after the stored one (a scale not offered steps to the first),
// stored and returned.
int StepUiScale();

}  // namespace PlayerChoices

}  // namespace rf
