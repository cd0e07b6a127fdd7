#pragma once

#include <cstdint>
#include <vector>

namespace rf {

// The main tune: eight bars of 4/4 at kMainMusicBpm over C G Am F | C Em F G,
// a soft lead over a pad, a bass and light percussion. The clip is exactly
// one period of the loop, so played looping it has no seam.
inline constexpr double kMainMusicBpm = 100.0;
inline constexpr int kMainMusicBars = 8;

std::vector<int16_t> SynthesizeMainMusic(uint32_t seed);

}  // namespace rf
