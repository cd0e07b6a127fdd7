#pragma once

#include <string_view>

namespace rf {

// How amounts from a thousand up are written on screen: the game's letters
// (1.2M, 5aa), scientific (1.23e15) or engineering, whose exponent is a
// multiple of three (123e12). Smaller amounts read the same in all three.
enum class NumberNotation { Letters, Scientific, Engineering };

// "letters", "scientific", "engineering": the names kept in the preferences.
std::string_view NotationName(NumberNotation notation);
// The notation of a name, or Letters for anything else.
NumberNotation NotationFromName(std::string_view name);

}  // namespace rf
