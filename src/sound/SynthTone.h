#pragma once

namespace rf {

enum class Wave {
    Sine,
    Triangle,
    SoftSquare,  // a square with rounded edges: warm, never harsh
    Noise,       // seeded white noise through a band-pass at the tone's pitch
};

// Attack, decay, sustain, release. Every segment meets the next at the same
// level and the release ends at exactly zero, so notes never click.
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;  // level held after the decay, 0..1
    double release = 0.05;

    // Level `t` seconds after the note began, the key held for `gate` seconds.
    double Level(double t, double gate) const;
};

// One note of a synthesized clip.
struct Tone {
    Wave wave = Wave::Sine;
    double start = 0.0;  // seconds into the clip
    double gate = 0.1;   // seconds the note is held; the release follows
    double hz = 440.0;   // pitch at the start (noise: centre of its band)
    double endHz = 0.0;  // pitch reached after `slide` seconds; 0 keeps `hz`
    double slide = 0.0;  // length of the slide; 0 slides over the whole gate
    double gain = 0.3;
    Envelope envelope;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double lowpassHz = 0.0;  // gentle one-pole low-pass; 0 leaves it out
    double q = 0.8;          // resonance of the noise band-pass

    double End() const { return start + gate + envelope.release; }
};

// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(double midi);

}  // namespace rf
