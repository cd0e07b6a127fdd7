#pragma once

#include <string>

namespace rf {

// A message box the player must acknowledge, for a problem that stops the
// game before its window can show anything (a saved game out of reach, the
// data folder in use). Returns false when no box could be shown.
bool ShowErrorPopup(const std::string& title, const std::string& text);

}  // namespace rf
