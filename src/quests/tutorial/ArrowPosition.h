#pragma once

#include <cstdint>

namespace rf {

// The side of its target the tutorial arrow sits on; it points at the target.
enum class ArrowPosition : int32_t { top = 0, bottom = 1, left = 2, right = 3 };

}  // namespace rf
