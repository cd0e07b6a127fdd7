#pragma once

#include <functional>

namespace rf {

// A uniform integer in lo…hi (both included). Injected so that tests and
// replays choose the ambient pieces' moments.
using AmbientRandom = std::function<int(int lo, int hi)>;

}  // namespace rf
