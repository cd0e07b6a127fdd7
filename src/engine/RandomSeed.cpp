#include "engine/RandomSeed.h"

#include <array>
#include <chrono>
#include <random>

namespace rf {

uint32_t FreshSeed() {
    // random_device may be deterministic on some platforms; the clocks keep
    // two starts apart even then.
    std::random_device device;
    const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq mix{device(),
                      device(),
                      static_cast<uint32_t>(wall),
                      static_cast<uint32_t>(wall >> 32),
                      static_cast<uint32_t>(steady),
                      static_cast<uint32_t>(steady >> 32)};
    std::array<uint32_t, 1> out{};
    mix.generate(out.begin(), out.end());
    return out[0];
}

}  // namespace rf
