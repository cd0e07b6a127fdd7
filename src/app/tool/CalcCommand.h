#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "numbers/LargeNumber.h"

namespace rf {

// `calc [--precision P] EXPR...`: a designer's calculator over LargeNumber.
// Prints one JSON line per expression: the stored pair and both texts the
// game would show, or the truth of a comparison.
class CalcCommand {
public:
    static int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

    // {"coefficient":C,"magnitude":M,"short":"...","text":"..."} without the line feed.
    static std::string NumberLine(const LargeNumber& n, int precision);
};

}  // namespace rf
