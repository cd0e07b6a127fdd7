/*
 * Sets up and runs the two filters that shape synthesized tones, carrying their state from sample
 * to sample.
 */
#include "sound/SynthFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rf {

OnePoleLowpass::OnePoleLowpass(double cutoffHz, double sampleRate)
    : _a(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate)) {}

void StateVariableFilter::Tune(double cutoffHz, double q) {
    // Kept below Nyquist, where the tan on the next line would run off to infinity.
    const double fc = std::clamp(cutoffHz, 10.0, _sampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * fc / _sampleRate);
    _k = 1.0 / std::max(q, 0.05);
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
}

double StateVariableFilter::BandPass(double x) {
    const double v3 = x - _ic2;
    const double v1 = _a1 * _ic1 + _a2 * v3;
    const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    // Both states update after v1 and v2 are computed, since those need the previous values.
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    // Scaled by k so the band's peak gain is one whatever the resonance.
    return v1 * _k;
}

}  // namespace rf
