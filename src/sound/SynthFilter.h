#pragma once

namespace rf {

// One-pole low-pass: a soft 6 dB/octave roll-off.
class OnePoleLowpass {
public:
    OnePoleLowpass(double cutoffHz, double sampleRate);
    double Process(double x) {
        _y += _a * (x - _y);
        return _y;
    }

private:
    double _a;
    double _y = 0.0;
};

// State-variable filter (trapezoidal form: stable at any cutoff below
// Nyquist, also while the cutoff sweeps sample by sample).
class StateVariableFilter {
public:
    explicit StateVariableFilter(double sampleRate) : _sampleRate(sampleRate) {}
    // Sets the cutoff and resonance used by the next Process.
    void Tune(double cutoffHz, double q);
    double BandPass(double x);

private:
    double _sampleRate;
    double _a1 = 0.0, _a2 = 0.0, _a3 = 0.0, _k = 1.0;
    double _ic1 = 0.0, _ic2 = 0.0;
};

}  // namespace rf
