/*
 * Renders tones sample by sample into a float mix and turns the finished mix into 16-bit samples.
 * Add takes an oscillator or band-passed noise through the optional low-pass, gain and envelope,
 * then sums it into _mix. ToPcm centres, fades and scales a copy, so the mix itself stays as it
 * was. Noise tones draw in turn from the buffer's one _noise source, so the order in which they
 * are added shapes the result.
 */
#include "sound/SynthBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "engine/audio/IAudioBackend.h"
#include "sound/SynthFilter.h"

namespace rf {

namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Sharpness of the rounded square: higher is closer to a hard square.
constexpr double kSquareEdge = 3.5;
constexpr double kOneShotFadeIn = 0.002;
constexpr double kOneShotFadeOut = 0.005;

// One cycle of a wave, looked up with linear interpolation: far cheaper
// than calling sin and tanh for every sample, and well below 16-bit noise.
constexpr std::size_t kTableSize = 4096;
using WaveTable = std::array<float, kTableSize + 1>;

template <typename F>
WaveTable MakeTable(F f) {
    WaveTable table{};
    for (std::size_t i = 0; i <= kTableSize; ++i) {
        // The extra entry at i = kTableSize closes the cycle, so Lookup can read i + 1 from the
        // last step.
        table[i] = static_cast<float>(f(kTwoPi * static_cast<double>(i) / kTableSize));
    }
    return table;
}

// Built on the first call and shared by all buffers afterwards; C++ guarantees that a local static
// is initialized once even if threads race here.
const WaveTable& SineTable() {
    static const WaveTable table = MakeTable([](double x) { return std::sin(x); });
    return table;
}

const WaveTable& SoftSquareTable() {
    static const WaveTable table =
        MakeTable([](double x) { return std::tanh(kSquareEdge * std::sin(x)) / std::tanh(kSquareEdge); });
    return table;
}

// `phase` in cycles, 0 <= phase < 1.
double Lookup(const WaveTable& table, double phase) {
    const double at = phase * kTableSize;
    // A phase of exactly 1 stays inside the table: i becomes 4095 and frac 1, which yields the
    // closing entry.
    const auto i = std::min(static_cast<std::size_t>(at), kTableSize - 1);
    const double frac = at - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

double Wrap(double cycles) {
    return cycles - std::floor(cycles);
}

double Triangle(double phase) {
    const double p = phase + 0.25;
    return 1.0 - 4.0 * std::abs(p - std::floor(p) - 0.5);
}

// Band-passed white noise is much quieter than a tone of the same gain; this
// brings it to roughly the loudness of a sine.
double NoiseCompensation(double centreHz, double q) {
    // Bandwidth is centre / q, taken as a share of the range up to Nyquist. The lower bounds keep
    // both divisions away from zero.
    const double bandFraction = std::clamp(centreHz / std::max(q, 0.05) / (kRate / 2.0), 1e-4, 1.0);
    return std::min(12.0, 1.2 / std::sqrt(bandFraction * std::numbers::pi / 2.0));
}

}  // namespace

SynthBuffer::SynthBuffer(std::size_t samples, bool loop, uint32_t seed)
    : _mix(samples, 0.0f), _loop(loop), _noise(seed) {}

SynthBuffer SynthBuffer::OneShot(uint32_t seed) {
    return SynthBuffer(0, false, seed);
}

SynthBuffer SynthBuffer::Loop(std::size_t samples, uint32_t seed) {
    if (samples == 0) throw std::invalid_argument("a loop needs at least one sample");
    return SynthBuffer(samples, true, seed);
}

double SynthBuffer::Seconds() const {
    return static_cast<double>(_mix.size()) / kRate;
}

void SynthBuffer::Add(const Tone& tone) {
    if (tone.start < 0.0 || tone.gate <= 0.0 || tone.hz <= 0.0) {
        throw std::invalid_argument("a tone needs a start >= 0, a gate > 0 and a pitch > 0");
    }
    const auto first = static_cast<std::size_t>(std::llround(tone.start * kRate));
    const auto length = static_cast<std::size_t>(std::ceil((tone.gate + tone.envelope.release) * kRate));
    // Growth is zero-filled and the buffer does not shrink, so tones may be added in any order of
    // start time.
    if (!_loop && _mix.size() < first + length) {
        _mix.resize(first + length, 0.0f);
    }

    const double endHz = tone.endHz > 0.0 ? tone.endHz : tone.hz;
    const double slide = tone.slide > 0.0 ? tone.slide : tone.gate;
    const double ratio = endHz / tone.hz;
    std::optional<OnePoleLowpass> lowpass;
    if (tone.lowpassHz > 0.0) lowpass.emplace(tone.lowpassHz, kRate);
    StateVariableFilter band(kRate);
    // Worked out from the starting pitch and held, even when the noise band sweeps.
    const double noiseGain = tone.wave == Wave::Noise ? NoiseCompensation(tone.hz, tone.q) : 1.0;
    const WaveTable& sine = SineTable();
    const WaveTable& softSquare = SoftSquareTable();

    // The slide is exponential (even steps in pitch): a fixed factor per
    // sample until the target pitch is reached.
    const auto slideSamples = static_cast<std::size_t>(std::max(1.0, slide * kRate));
    // Equal ratios per sample: a slide from 900 to 420 Hz passes about 615 Hz, their geometric
    // mean, at half time.
    const double slideStep = std::pow(ratio, 1.0 / static_cast<double>(slideSamples));
    // Cents as a natural-log factor: 1200 cents give ln 2, which exp turns into a doubling.
    const double vibratoDepth = std::log(2.0) * tone.vibratoCents / 1200.0;
    constexpr std::size_t kRetuneEvery = 16;

    double phase = 0.0;
    double slidHz = tone.hz;
    std::size_t at = _loop ? first % _mix.size() : first;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Lands on the exact target, dropping the rounding error gathered by the repeated
        // multiplication.
        if (i == slideSamples) slidHz = endHz;
        double hz = slidHz;
        if (i < slideSamples) slidHz *= slideStep;
        if (vibratoDepth > 0.0) hz *= std::exp(vibratoDepth * Lookup(sine, Wrap(tone.vibratoHz * t)));

        double x = 0.0;
        switch (tone.wave) {
            case Wave::Sine:
                x = Lookup(sine, phase);
                break;
            case Wave::Triangle:
                x = Triangle(phase);
                break;
            case Wave::SoftSquare:
                x = Lookup(softSquare, phase);
                break;
            case Wave::Noise:
                // Tuning costs a tan, so it runs every 16th sample; i = 0 is included, so the
                // filter is set before its first use.
                if (i % kRetuneEvery == 0) band.Tune(hz, tone.q);
                x = band.BandPass(_noise.Next()) * noiseGain;
                break;
        }
        // Summing the phase, instead of computing it from hz * t, keeps the wave continuous while
        // the pitch moves.
        phase += hz / kRate;
        if (phase >= 1.0) phase = Wrap(phase);
        if (lowpass) x = lowpass->Process(x);

        const double value = x * tone.gain * tone.envelope.Level(t, tone.gate);
        _mix[at] += static_cast<float>(value);
        if (++at == _mix.size() && _loop) at = 0;
    }
}

std::vector<int16_t> SynthBuffer::ToPcm(double peak) const {
    if (!(peak > 0.0 && peak < 1.0)) throw std::invalid_argument("peak must lie between 0 and 1");
    std::vector<double> v(_mix.begin(), _mix.end());
    if (v.empty()) return {};

    // Centring comes before the fades, because shifting the samples later would lift the faded
    // ends off zero.
    double mean = 0.0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    for (double& x : v) x -= mean;

    // A loop is left unfaded, since a dip at its ends would be heard on every repeat.
    if (!_loop) {
        const auto fadeIn = std::min(v.size(), static_cast<std::size_t>(kOneShotFadeIn * kRate));
        const auto fadeOut = std::min(v.size(), static_cast<std::size_t>(kOneShotFadeOut * kRate));
        for (std::size_t i = 0; i < fadeIn; ++i) v[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
        for (std::size_t i = 0; i < fadeOut; ++i) {
            v[v.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
        }
    }

    double loudest = 0.0;
    for (double x : v) loudest = std::max(loudest, std::abs(x));
    // Measured after the fades, so the loudest remaining sample meets the peak: 0.42 gives 13762.
    // Silence gets scale 0 instead of a division by zero.
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;

    std::vector<int16_t> pcm(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        pcm[i] = static_cast<int16_t>(std::lround(v[i] * scale));
    }
    return pcm;
}

}  // namespace rf
