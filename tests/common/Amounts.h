#pragma once

#include "numbers/LargeNumber.h"

namespace rf::test {

// Amounts as the game writes them: K(1.5) is 1.5K, M(2) is 2M.
inline LargeNumber K(double c) {
    return LargeNumber(c, 1);
}
inline LargeNumber M(double c) {
    return LargeNumber(c, 2);
}

}  // namespace rf::test
