#include "engine/Clock.h"

#include <chrono>

namespace rf {

int64_t SystemClock::UnixNow() const {
    // duration_cast truncates toward zero, which is what every stored time
    // stamp expects.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

namespace Clock {

namespace {
const SystemClock kSystemClock;
const IClock* gInstalled = nullptr;
}  // namespace

const IClock& Current() {
    return gInstalled != nullptr ? *gInstalled : kSystemClock;
}

void Install(const IClock* clock) {
    gInstalled = clock;
}

int64_t UnixNow() {
    return Current().UnixNow();
}

}  // namespace Clock

}  // namespace rf
