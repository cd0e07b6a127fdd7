#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/LargeNumber.h"

namespace rf {

class Text;

// Writes the popups' figures into a text through a buffer the caller keeps,
// so a refresh reuses its memory.
namespace UpgradeTexts {

// The amount as the game shows it (precision -1 for money, 2 for rates).
void SetAmount(Text& text, std::string& buffer, const LargeNumber& amount, int precision);
// "+" and the amount.
void SetIncrease(Text& text, std::string& buffer, const LargeNumber& amount, int precision);
// A prefix followed by a whole number ("Level 12", "+1").
void SetNumber(Text& text, std::string& buffer, std::string_view prefix, int value, std::string_view suffix = {});
// A translated form filled with a whole number ("Level %d" -> "Level 12").
void SetFormatted(Text& text, std::string& buffer, std::string_view form, int value);
// At most two decimals, trailing zeros dropped ("1.5", "2"), with an
// optional "+".
void SetDecimal(Text& text, std::string& buffer, std::string_view prefix, double value);
// "in 2m 10s": how long until the cash covers a price (the seconds of
// CashRate::SecondsUntil). Empty when it is affordable or the cash is not
// growing.
void SetTimeUntil(Text& text, std::string& buffer, int64_t seconds);

}  // namespace UpgradeTexts
}  // namespace rf
