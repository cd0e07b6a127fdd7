#include "sound/SynthMusic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/IAudioBackend.h"
#include "sound/SynthBuffer.h"

namespace rf {

namespace {

// Background music sits under the effects.
constexpr double kMusicPeak = 0.35;
constexpr double kBeat = 60.0 / kMainMusicBpm;
constexpr double kBar = 4.0 * kBeat;

struct Chord {
    double root;       // bass note
    double voices[3];  // pad voicing around middle C
};

constexpr Chord kChords[kMainMusicBars] = {
    {48, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {45, {60, 64, 69}},  // Am
    {41, {60, 65, 69}},  // F
    {48, {60, 64, 67}},  // C
    {40, {59, 64, 67}},  // Em
    {41, {60, 65, 69}},  // F
    {43, {59, 62, 67}},  // G, leading back to the top
};

struct LeadNote {
    double beat;  // from the start of the tune
    double beats;
    double midi;
};

// Bars of four beats; the last bar resolves into the first.
constexpr LeadNote kLead[] = {
    {0.0, 1.0, 76},  {1.0, 0.5, 79},  {1.5, 0.5, 76},  {2.0, 1.0, 74},  {3.0, 1.0, 72},  {4.0, 1.5, 74},
    {5.5, 0.5, 71},  {6.0, 1.0, 67},  {8.0, 1.0, 72},  {9.0, 1.0, 76},  {10.0, 1.5, 81}, {11.5, 0.5, 79},
    {12.0, 1.0, 77}, {13.0, 0.5, 76}, {13.5, 0.5, 74}, {14.0, 2.0, 72}, {16.0, 0.5, 76}, {16.5, 0.5, 79},
    {17.0, 1.0, 84}, {18.0, 0.5, 83}, {18.5, 0.5, 79}, {19.0, 1.0, 76}, {20.0, 1.0, 79}, {21.0, 0.5, 76},
    {21.5, 0.5, 74}, {22.0, 2.0, 71}, {24.0, 1.0, 81}, {25.0, 0.5, 79}, {25.5, 0.5, 77}, {26.0, 1.0, 76},
    {27.0, 1.0, 72}, {28.0, 1.5, 74}, {29.5, 0.5, 76}, {30.0, 1.0, 74}, {31.0, 0.5, 71}, {31.5, 0.5, 67},
};

void AddPad(SynthBuffer& b, int bar, const Chord& chord) {
    for (double midi : chord.voices) {
        Tone t;
        t.wave = Wave::Triangle;
        t.start = bar * kBar;
        t.hz = NoteHz(midi);
        t.envelope = Envelope{0.3, 0.5, 0.75, 0.6};
        t.gate = kBar - 0.1;
        t.gain = 0.07;
        t.lowpassHz = 1600.0;
        b.Add(t);
    }
}

void AddBass(SynthBuffer& b, int bar, const Chord& chord) {
    // Root, pickup, fifth, root: a gentle walking feel.
    const struct {
        double beat, beats, interval;
    } pattern[] = {{0.0, 1.0, 0}, {1.5, 0.5, 0}, {2.0, 1.0, 7}, {3.0, 0.75, 0}};
    for (const auto& p : pattern) {
        Tone t;
        t.wave = Wave::Triangle;
        t.start = bar * kBar + p.beat * kBeat;
        t.hz = NoteHz(chord.root + p.interval);
        t.envelope = Envelope{0.01, 0.15, 0.6, 0.1};
        t.gate = p.beats * kBeat * 0.8;
        t.gain = 0.22;
        t.lowpassHz = 900.0;
        b.Add(t);
        Tone sub = t;
        sub.wave = Wave::Sine;
        sub.hz *= 0.5;
        sub.gain = 0.12;
        sub.lowpassHz = 0.0;
        b.Add(sub);
    }
}

void AddLead(SynthBuffer& b) {
    for (const LeadNote& n : kLead) {
        Tone t;
        t.wave = Wave::SoftSquare;
        t.start = n.beat * kBeat;
        t.hz = NoteHz(n.midi);
        t.envelope = Envelope{0.02, 0.12, 0.6, 0.15};
        t.gate = n.beats * kBeat * 0.85;
        t.gain = 0.11;
        t.lowpassHz = 2400.0;
        t.vibratoHz = 5.0;
        t.vibratoCents = 10.0;
        b.Add(t);
        // A quiet sine an octave down rounds the lead off.
        Tone body = t;
        body.wave = Wave::Sine;
        body.hz *= 0.5;
        body.gain = 0.05;
        body.lowpassHz = 0.0;
        b.Add(body);
    }
}

void AddPercussion(SynthBuffer& b, int bar) {
    for (int beat = 0; beat < 4; ++beat) {
        const double at = bar * kBar + beat * kBeat;
        if (beat % 2 == 0) {
            // Soft kick: a sine thump falling in pitch.
            Tone kick;
            kick.start = at;
            kick.hz = 120.0;
            kick.endHz = 50.0;
            kick.slide = 0.08;
            kick.envelope = Envelope{0.002, 0.12, 0.0, 0.06};
            kick.gate = 0.122;
            kick.gain = 0.22;
            b.Add(kick);
        }
        // Hi-hat on the off-beat.
        Tone hat;
        hat.wave = Wave::Noise;
        hat.start = at + 0.5 * kBeat;
        hat.hz = 8000.0;
        hat.q = 1.0;
        hat.envelope = Envelope{0.001, 0.03, 0.0, 0.02};
        hat.gate = 0.031;
        hat.gain = beat == 3 ? 0.05 : 0.035;
        b.Add(hat);
    }
}

}  // namespace

std::vector<int16_t> SynthesizeMainMusic(uint32_t seed) {
    const auto samples = static_cast<std::size_t>(std::llround(kMainMusicBars * kBar * kAudioSampleRate));
    auto b = SynthBuffer::Loop(samples, seed);
    for (int bar = 0; bar < kMainMusicBars; ++bar) {
        AddPad(b, bar, kChords[bar]);
        AddBass(b, bar, kChords[bar]);
        AddPercussion(b, bar);
    }
    AddLead(b);
    std::vector<int16_t> pcm = b.ToPcm(kMusicPeak);
    // The loop has no seam, but the very first play starts cold: begin a few
    // milliseconds early, where the wave is nearest zero, so it does not click.
    const std::size_t search = std::min(pcm.size() - 1, static_cast<std::size_t>(0.01 * kAudioSampleRate));
    auto startingEarlyBy = [&pcm](std::size_t k) { return std::abs(pcm[(pcm.size() - k) % pcm.size()]); };
    std::size_t best = 0;
    for (std::size_t k = 1; k <= search; ++k) {
        if (startingEarlyBy(k) < startingEarlyBy(best)) best = k;
    }
    std::rotate(pcm.begin(), pcm.end() - static_cast<std::ptrdiff_t>(best), pcm.end());
    return pcm;
}

}  // namespace rf
