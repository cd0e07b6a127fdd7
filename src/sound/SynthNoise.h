#pragma once

#include <cstdint>

namespace rf {

// Seeded white noise (xorshift32): the same seed gives the same clip on
// every machine.
class SynthNoise {
public:
    explicit SynthNoise(uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}

    // Uniform in [-1, 1).
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(static_cast<double>(_state) / 2147483648.0 - 1.0);
    }

private:
    uint32_t _state;
};

}  // namespace rf
