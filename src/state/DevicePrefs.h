#pragma once

#include <string>

namespace rf {

// This device's comfort choices, kept in the preference store beside the
// game's own keys (never in the save): the upgrade popups' bulk amount, the
// number notation, the canvas scale and reduced motion. Absent keys read as
// the defaults.
namespace DevicePrefs {

// 0: x1, 1: x10, 2: x50, 3: Max.
int BuyAmount();
void SaveBuyAmount(int amount);
// "letters", "scientific" or "engineering".
std::string Notation();
void SaveNotation(const std::string& name);
// 90, 100, 125 or 150; anything else reads as 100.
int UiScalePercent();
void SaveUiScalePercent(int percent);
// The language chosen in the settings (a catalogue's code, "en"), or ""
// to follow the system's.
std::string Language();
void SaveLanguage(const std::string& code);
bool ReduceMotion();
void SaveReduceMotion(bool reduce);

}  // namespace DevicePrefs

}  // namespace rf
