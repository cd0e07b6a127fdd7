#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/SynthNoise.h"
#include "sound/SynthTone.h"

namespace rf {

// A mix of tones in floating point, turned into 16-bit PCM at the end.
//
// A one-shot buffer grows to hold its last tone's release. A loop buffer has
// a fixed length and wraps every tail that runs past its end round to the
// start, so the clip is exactly one period of the endlessly repeated tune and
// joins itself without a seam.
class SynthBuffer {
public:
    static SynthBuffer OneShot(uint32_t seed);
    static SynthBuffer Loop(std::size_t samples, uint32_t seed);

    void Add(const Tone& tone);

    std::size_t Size() const { return _mix.size(); }
    double Seconds() const;

    // Removes any DC offset and scales the loudest sample to `peak` (a
    // fraction of full scale, below 1, so the mixer keeps headroom when
    // several clips overlap). One-shots also get a few milliseconds of
    // fade at both ends.
    std::vector<int16_t> ToPcm(double peak) const;

private:
    SynthBuffer(std::size_t samples, bool loop, uint32_t seed);

    std::vector<float> _mix;
    bool _loop;
    SynthNoise _noise;
};

}  // namespace rf
