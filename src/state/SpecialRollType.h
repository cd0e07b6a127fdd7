#pragma once

namespace rf {

// Kind of a special roll; the numbers are fixed because analytics and the
// effect logic switch on them.
enum class SpecialRollType : int {
    empty = 0,
    green = 1,
    golden = 2,
    blue = 3,
};

}  // namespace rf
