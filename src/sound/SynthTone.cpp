/*
 * Works out how loud a note is at a given moment and turns MIDI note numbers into frequencies.
 */
#include "sound/SynthTone.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {

double Held(const Envelope& e, double t) {
    if (t < e.attack) {
        return t / e.attack;
    }
    const double intoDecay = t - e.attack;
    if (intoDecay < e.decay) {
        const double u = 1.0 - intoDecay / e.decay;
        return e.sustain + (1.0 - e.sustain) * u * u;
    }
    return e.sustain;
}

}  // namespace

double Envelope::Level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return Held(*this, t);
    if (release <= 0.0) return 0.0;
    const double v = (t - gate) / release;
    if (v >= 1.0) return 0.0;
    const double fall = 1.0 - v;
    // The fade starts from the level at the gate, even mid-attack. Halfway through, a held 0.7
    // gives 0.7 * 0.5 * 0.5 = 0.175.
    return Held(*this, gate) * fall * fall;
}

double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace rf
