/*
 * Synthesizes the short sound effects and stores them in a ClipBank under fixed names.
 * AddEffectClips is the entry point: it derives a fresh seed per clip, calls that clip's builder
 * and hands the samples to the bank. A builder opens a one-shot SynthBuffer, adds tones at start
 * times in seconds, and finishes with ToPcm at one of three peak levels. Pluck, Bell, Whoosh and
 * Glide prepare the common tone shapes, which builders then adjust before adding them. Builders
 * share no state, so one can be retuned without changing another.
 */
#include "sound/SynthEffects.h"

#include <string>
#include <vector>

#include "sound/ClipBank.h"
#include "sound/SynthBuffer.h"

namespace rf {

namespace {

// Loudest sample of each kind of clip, as a fraction of full scale. Taps and
// chirps happen often and stay quieter; everything leaves headroom for the
// music and for overlaps.
constexpr double kTapPeak = 0.42;
// ToPcm scales the loudest sample to this value, so the gains inside a builder only balance its
// tones against each other; doubling all of them would not make the clip louder.
constexpr double kEffectPeak = 0.55;
// Used by the two clips that end in a held chord, MilestoneReached and StageBuild.
constexpr double kBigPeak = 0.6;

// The zero is the level held after the decay, so the tone fades to silence by itself however long
// its gate stays open.
Envelope Percussive(double decay, double release = 0.04, double attack = 0.003) {
    return Envelope{attack, decay, 0.0, release};
}

// A struck note that dies away: the gate covers attack and decay.
Tone Pluck(Wave wave, double start, double midi, double decay, double gain) {
    Tone t;
    t.wave = wave;
    t.start = start;
    t.hz = NoteHz(midi);
    t.envelope = Percussive(decay);
    // Closing the gate earlier would cut the decay short. A decay of 0.08 gives a gate of 0.003 +
    // 0.08 = 0.083 s, followed by the 0.04 s release.
    t.gate = t.envelope.attack + decay;
    t.gain = gain;
    return t;
}

// A small bell: a sine with an octave and an inharmonic partial that fade
// faster than the fundamental.
void Bell(SynthBuffer& b, double start, double midi, double decay, double gain) {
    b.Add(Pluck(Wave::Sine, start, midi, decay, gain));
    Tone octave = Pluck(Wave::Sine, start, midi + 12.0, decay * 0.5, gain * 0.25);
    b.Add(octave);
    Tone partial = Pluck(Wave::Sine, start, midi, decay * 0.3, gain * 0.15);
    // The frequency is scaled after Pluck because 2.76 times the fundamental falls between
    // semitones. With decay 0.4 the three layers fade over 0.4, 0.2 and 0.12 s, so the tone starts
    // metallic and ends as a plain sine.
    partial.hz *= 2.76;
    b.Add(partial);
}

// Air rising (a popup opening) or falling (closing).
Tone Whoosh(double start, double fromHz, double toHz, double length, double gain) {
    // The envelope scales with length: attack and decay take 0.7 of it, the gate closes at 0.75
    // and the release adds 0.35, so the sound lasts 1.1 times length. A length of 0.2 ends at 0.22
    // s.
    Tone t;
    t.wave = Wave::Noise;
    t.start = start;
    t.hz = fromHz;
    t.endHz = toHz;
    t.q = 1.2;
    t.envelope = Envelope{length * 0.3, length * 0.4, 0.6, length * 0.35};
    t.gate = length * 0.75;
    t.gain = gain;
    return t;
}

// A tone whose pitch moves from fromHz to toHz over slide seconds. The envelope is left at Tone's
// default, so callers set their own to match the gate.
Tone Glide(Wave wave, double start, double fromHz, double toHz, double slide, double gate, double gain) {
    Tone t;
    t.wave = wave;
    t.start = start;
    t.hz = fromHz;
    t.endHz = toHz;
    t.slide = slide;
    t.gate = gate;
    t.gain = gain;
    return t;
}

// A falling sine blip with a very short noise click on its front. Both gates equal attack plus
// decay (0.002 + 0.04 and 0.0005 + 0.0035), so neither fade is cut off.
std::vector<int16_t> ButtonTap(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone pop = Glide(Wave::Sine, 0.0, 900.0, 420.0, 0.03, 0.042, 0.6);
    pop.envelope = Envelope{0.002, 0.04, 0.0, 0.02};
    b.Add(pop);
    Tone click;
    click.wave = Wave::Noise;
    click.hz = 3000.0;
    click.q = 0.7;
    click.envelope = Envelope{0.0005, 0.0035, 0.0, 0.003};
    click.gate = 0.004;
    click.gain = 0.12;
    b.Add(click);
    return b.ToPcm(kTapPeak);
}

std::vector<int16_t> CharacterTap(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone bloop = Glide(Wave::Triangle, 0.0, 520.0, 820.0, 0.06, 0.084, 0.5);
    bloop.envelope = Envelope{0.004, 0.08, 0.0, 0.04};
    bloop.lowpassHz = 3000.0;
    b.Add(bloop);
    // Copied after bloop is fully set up, so the overtone inherits its envelope, slide and gate
    // and stays locked to it. Both ends of the glide are doubled, which keeps it exactly one
    // octave above throughout.
    Tone shine = bloop;
    shine.wave = Wave::Sine;
    shine.hz *= 2.0;
    shine.endHz *= 2.0;
    shine.gain = 0.15;
    shine.lowpassHz = 0.0;
    b.Add(shine);
    return b.ToPcm(kTapPeak);
}

std::vector<int16_t> Coin(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    // B5 then E6: the classic bright pickup interval.
    Tone first = Pluck(Wave::SoftSquare, 0.0, 83, 0.08, 0.22);
    first.lowpassHz = 5000.0;
    b.Add(first);
    b.Add(Pluck(Wave::Sine, 0.0, 83, 0.1, 0.35));
    // Starts at 0.08 s, just before the first note's gate closes at 0.083 s, so the two notes join
    // without a gap.
    Tone second = Pluck(Wave::SoftSquare, 0.08, 88, 0.2, 0.16);
    second.lowpassHz = 6000.0;
    b.Add(second);
    b.Add(Pluck(Wave::Sine, 0.08, 88, 0.35, 0.45));
    b.Add(Pluck(Wave::Sine, 0.08, 100, 0.15, 0.08));
    return b.ToPcm(kEffectPeak);
}

// A rising C major arpeggio, one note every 0.07 s, with a quieter sine an octave above each note.
// The last note rings longer, 0.3 s against 0.18 s, to close the figure.
std::vector<int16_t> Upgraded(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.07 * i;
        const double decay = i == 3 ? 0.3 : 0.18;
        b.Add(Pluck(Wave::Triangle, start, notes[i], decay, 0.4));
        b.Add(Pluck(Wave::Sine, start, notes[i] + 12, decay * 0.7, 0.12));
    }
    return b.ToPcm(kEffectPeak);
}

std::vector<int16_t> MilestoneReached(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    const double run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.wave = Wave::SoftSquare;
        t.start = 0.09 * i;
        t.hz = NoteHz(run[i]);
        t.envelope = Envelope{0.005, 0.15, 0.3, 0.08};
        // The gate is longer than the 0.09 s step, so neighbouring notes overlap. It is also
        // shorter than attack plus decay (0.155 s), so the release begins before the held level is
        // reached.
        t.gate = 0.12;
        t.gain = 0.22;
        t.lowpassHz = 2500.0;
        b.Add(t);
    }
    // The held C major chord that crowns the run.
    const double chord[] = {72, 76, 79, 84};
    for (double midi : chord) {
        Tone t;
        t.wave = Wave::SoftSquare;
        // The run's next beat: 4 * 0.09 = 0.36. The bass and the high sine below use the same
        // start, so all three must move together if the run's tempo changes.
        t.start = 0.36;
        t.hz = NoteHz(midi);
        t.envelope = Envelope{0.01, 0.2, 0.6, 0.3};
        t.gate = 0.5;
        t.gain = 0.15;
        t.lowpassHz = 3000.0;
        t.vibratoHz = 5.5;
        t.vibratoCents = 10.0;
        b.Add(t);
    }
    Tone bass;
    bass.wave = Wave::Triangle;
    bass.start = 0.36;
    bass.hz = NoteHz(60);
    bass.envelope = Envelope{0.01, 0.2, 0.6, 0.3};
    bass.gate = 0.5;
    bass.gain = 0.2;
    b.Add(bass);
    b.Add(Pluck(Wave::Sine, 0.36, 96, 0.3, 0.08));
    return b.ToPcm(kBigPeak);
}

std::vector<int16_t> PopupClosed(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone air = Whoosh(0.0, 3200.0, 500.0, 0.26, 0.35);
    // The sweep outlasts the gate, which closes at 0.75 * 0.26 = 0.195 s, so the pitch is still
    // due to fall during the release.
    air.slide = 0.25;
    b.Add(air);
    Tone drop = Glide(Wave::Sine, 0.0, 700.0, 300.0, 0.16, 0.16, 0.12);
    drop.envelope = Envelope{0.01, 0.15, 0.0, 0.05};
    b.Add(drop);
    return b.ToPcm(kEffectPeak);
}

// Rising air leads into two notes; the higher one is a bell at 0.17 s, placed as the air is fading
// out, which ends at 0.22 s.
std::vector<int16_t> ShopOpen(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    b.Add(Whoosh(0.0, 500.0, 3000.0, 0.2, 0.22));
    b.Add(Pluck(Wave::Triangle, 0.1, 79, 0.12, 0.35));
    Bell(b, 0.17, 84, 0.3, 0.4);
    return b.ToPcm(kEffectPeak);
}

std::vector<int16_t> ConveyerOpened(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    b.Add(Whoosh(0.0, 500.0, 3000.0, 0.2, 0.2));
    // Three staccato steps like a belt starting up, then a bright landing note.
    const double steps[] = {74, 78, 81};
    for (int i = 0; i < 3; ++i) {
        Tone t = Pluck(Wave::SoftSquare, 0.08 + 0.07 * i, steps[i], 0.05, 0.25);
        t.lowpassHz = 2200.0;
        b.Add(t);
    }
    // Keeps the belt's beat: the steps start at 0.08, 0.15 and 0.22 s, so the next falls at 0.29
    // s.
    b.Add(Pluck(Wave::Triangle, 0.29, 86, 0.12, 0.35));
    return b.ToPcm(kEffectPeak);
}

std::vector<int16_t> ElevatorOpen(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    // Ding-dong, falling: the lift has arrived.
    Bell(b, 0.0, 81, 0.4, 0.4);
    // Four semitones below the first bell, which is still ringing when this one starts.
    // ElevatorOpenAlternative plays the same two pitches in the opposite order.
    Bell(b, 0.25, 77, 0.5, 0.4);
    return b.ToPcm(kEffectPeak);
}

std::vector<int16_t> ElevatorOpenAlternative(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    b.Add(Whoosh(0.0, 500.0, 3000.0, 0.2, 0.2));
    // Rising pair with a little top note: the lift's popup going up.
    Bell(b, 0.08, 77, 0.3, 0.38);
    Bell(b, 0.22, 81, 0.4, 0.38);
    b.Add(Pluck(Wave::Sine, 0.34, 84, 0.3, 0.12));
    return b.ToPcm(kEffectPeak);
}

std::vector<int16_t> LineUnlocked(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    const double run[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) {
        const double decay = i == 4 ? 0.7 : 0.5;
        Bell(b, 0.06 * i, run[i], decay, 0.25);
        // A slightly sharp twin makes the chime shimmer.
        b.Add(Pluck(Wave::Sine, 0.06 * i, run[i] + 0.07, decay, 0.12));
    }
    Tone sparkle;
    sparkle.wave = Wave::Noise;
    sparkle.start = 0.05;
    sparkle.hz = 9000.0;
    sparkle.q = 2.0;
    sparkle.envelope = Envelope{0.02, 0.6, 0.0, 0.1};
    // Attack plus decay, 0.02 + 0.6, so the noise has faded out fully by the time the gate closes.
    sparkle.gate = 0.62;
    sparkle.gain = 0.06;
    b.Add(sparkle);
    Tone warmth;
    warmth.wave = Wave::Triangle;
    warmth.hz = NoteHz(72);
    warmth.envelope = Envelope{0.05, 0.4, 0.3, 0.3};
    warmth.gate = 0.5;
    warmth.gain = 0.12;
    b.Add(warmth);
    return b.ToPcm(kEffectPeak);
}

std::vector<int16_t> StageBuild(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone rumble;
    rumble.wave = Wave::Noise;
    rumble.hz = 90.0;
    rumble.q = 0.7;
    rumble.lowpassHz = 200.0;
    rumble.envelope = Envelope{0.15, 0.3, 0.8, 0.4};
    rumble.gate = 0.9;
    rumble.gain = 0.5;
    b.Add(rumble);
    // Takes over the rumble's envelope and gate, so both swell and fade as one; changing the
    // rumble's timing changes the hum's too.
    Tone hum = rumble;
    hum.wave = Wave::Sine;
    hum.hz = 55.0;
    hum.endHz = 48.0;
    hum.lowpassHz = 0.0;
    hum.gain = 0.35;
    b.Add(hum);
    // The chord builds up note by note, each sliding up into place.
    const double chord[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.wave = Wave::SoftSquare;
        t.start = 0.45 + 0.1 * i;
        // Two semitones below the target; the slide reaches the chord note 0.15 s after the start.
        t.hz = NoteHz(chord[i] - 2.0);
        t.endHz = NoteHz(chord[i]);
        t.slide = 0.15;
        t.envelope = Envelope{0.05, 0.2, 0.7, 0.35};
        // Makes all four notes let go together at 1.35 s although they start 0.1 s apart: the
        // first, from 0.45 s, is held 0.9 s and the last, from 0.75 s, 0.6 s.
        t.gate = 1.35 - t.start;
        t.gain = 0.14;
        t.lowpassHz = 1800.0;
        b.Add(t);
    }
    return b.ToPcm(kBigPeak);
}

// A golden roll tapped: a shower of coins, bright pings tumbling upwards
// over a glitter of noise.
std::vector<int16_t> SpecialGolden(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    const double pings[] = {88, 91, 95, 93, 96, 100};
    for (int i = 0; i < 6; ++i) {
        const double start = 0.055 * i;
        Tone edge = Pluck(Wave::SoftSquare, start, pings[i], 0.06, 0.12);
        edge.lowpassHz = 7000.0;
        b.Add(edge);
        b.Add(Pluck(Wave::Sine, start, pings[i], 0.16, 0.3));
    }
    // Lands one step after the sixth ping, 6 * 0.055 = 0.33 s, and repeats that ping's pitch as a
    // longer ring.
    Bell(b, 0.33, 100, 0.35, 0.3);
    Tone glitter;
    glitter.wave = Wave::Noise;
    glitter.hz = 11000.0;
    glitter.q = 3.0;
    glitter.envelope = Envelope{0.03, 0.45, 0.0, 0.1};
    glitter.gate = 0.48;
    glitter.gain = 0.08;
    b.Add(glitter);
    return b.ToPcm(kEffectPeak);
}

// A green roll tapped: a power-up, a buzzing sweep that lands on a chord.
std::vector<int16_t> SpecialGreen(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    // Climbs two octaves and ends on 880 Hz, the same pitch as note 81, the root of the chord that
    // follows. The gate closes at 0.34 s, exactly when the chord starts, so the sweep's short
    // release covers the join.
    Tone sweep = Glide(Wave::SoftSquare, 0.0, 220.0, 880.0, 0.32, 0.34, 0.3);
    sweep.envelope = Envelope{0.01, 0.1, 0.8, 0.05};
    sweep.vibratoHz = 14.0;
    sweep.vibratoCents = 40.0;
    sweep.lowpassHz = 2600.0;
    b.Add(sweep);
    Tone under = sweep;
    under.wave = Wave::Triangle;
    // Halving both ends keeps this layer an octave below the sweep, from 110 to 440 Hz. Its
    // vibrato depth is set to zero, so the low layer stays steady under the wobbling one.
    under.hz *= 0.5;
    under.endHz *= 0.5;
    under.vibratoCents = 0.0;
    under.gain = 0.25;
    b.Add(under);
    const double chord[] = {81, 85, 88};
    for (double midi : chord) {
        Tone t = Pluck(Wave::Triangle, 0.34, midi, 0.3, 0.22);
        b.Add(t);
    }
    return b.ToPcm(kEffectPeak);
}

// A blue roll tapped: something magic, a glassy whole-tone shimmer over a
// soft pad.
std::vector<int16_t> SpecialBlue(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    // All the notes are even MIDI numbers, which keeps them on one whole-tone scale; an odd number
    // would break the colour. The pad's note 66 belongs to the same scale.
    const double run[] = {86, 82, 84, 88, 90, 94};
    for (int i = 0; i < 6; ++i) {
        const double start = 0.07 * i;
        Tone glass = Pluck(Wave::Sine, start, run[i], 0.4, 0.22);
        glass.vibratoHz = 7.0;
        glass.vibratoCents = 12.0;
        b.Add(glass);
        // A twin 10 cents sharp and without vibrato, so its distance from the glass tone keeps
        // shifting and the sound shimmers.
        b.Add(Pluck(Wave::Sine, start, run[i] + 0.1, 0.4, 0.1));
    }
    Tone pad;
    pad.wave = Wave::Triangle;
    pad.hz = NoteHz(66);
    pad.envelope = Envelope{0.12, 0.3, 0.5, 0.3};
    pad.gate = 0.6;
    pad.gain = 0.16;
    pad.vibratoHz = 4.0;
    pad.vibratoCents = 15.0;
    b.Add(pad);
    return b.ToPcm(kEffectPeak);
}

// A quest done: "ta-daa", a short pickup chord and a held bright one with a
// bell on top.
std::vector<int16_t> QuestCompleted(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    const double pickup[] = {67, 71, 74};
    for (double midi : pickup) {
        // Each pickup note ends at 0.093 + 0.04 = 0.133 s, just before the held chord enters at
        // 0.14 s; that small gap separates the "ta" from the "daa". The harmony moves from G major
        // to C major.
        Tone t = Pluck(Wave::SoftSquare, 0.0, midi, 0.09, 0.16);
        t.lowpassHz = 3000.0;
        b.Add(t);
    }
    const double chord[] = {72, 76, 79, 84};
    for (double midi : chord) {
        Tone t;
        t.wave = Wave::Triangle;
        t.start = 0.14;
        t.hz = NoteHz(midi);
        t.envelope = Envelope{0.01, 0.25, 0.5, 0.3};
        t.gate = 0.45;
        t.gain = 0.2;
        b.Add(t);
    }
    Bell(b, 0.14, 91, 0.6, 0.22);
    return b.ToPcm(kEffectPeak);
}

// An achievement: a quick rising arpeggio ending on a held bell, brighter
// and shorter than a quest's "ta-daa" so the two are told apart.
std::vector<int16_t> AchievementEarned(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    const double run[] = {76, 79, 83, 88};
    for (std::size_t i = 0; i < std::size(run); ++i) {
        Tone t = Pluck(Wave::Triangle, 0.06 * static_cast<double>(i), run[i], 0.12, 0.2);
        t.lowpassHz = 5000.0;
        b.Add(t);
    }
    // Both bells fall on the beat after the arpeggio, 4 * 0.06 = 0.24 s. The loop adapts to the
    // length of run but this time does not, so a fifth note would sound together with the bells.
    Bell(b, 0.24, 95, 0.5, 0.2);
    Bell(b, 0.24, 88, 0.5, 0.12);
    return b.ToPcm(kEffectPeak);
}

// A countdown second: a short clean beep, like a mission clock's.
std::vector<int16_t> CountdownBeep(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone beep;
    beep.wave = Wave::SoftSquare;
    beep.hz = NoteHz(86);
    beep.gate = 0.16;
    beep.gain = 0.3;
    beep.lowpassHz = 4000.0;
    // Unlike the plucked tones this one holds 0.9 of its level until the gate closes at 0.16 s,
    // then stops within 0.03 s, which gives the beep its flat, clean shape.
    beep.envelope = Envelope{0.003, 0.02, 0.9, 0.03};
    b.Add(beep);
    return b.ToPcm(kEffectPeak);
}

// Ignition: a deep roar that swells and holds, with a hiss on top.
std::vector<int16_t> RocketIgnition(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone roar;
    roar.wave = Wave::Noise;
    roar.hz = 120.0;
    roar.q = 0.6;
    roar.lowpassHz = 400.0;
    // The swell takes 0.25 s, the decay to 0.8 another 0.4 s, and that level holds until the gate
    // closes at 1.4 s. The 0.9 s release brings the clip to about 2.3 s.
    roar.envelope = Envelope{0.25, 0.4, 0.8, 0.9};
    roar.gate = 1.4;
    roar.gain = 0.6;
    b.Add(roar);
    Tone hiss = roar;
    hiss.hz = 2500.0;
    hiss.lowpassHz = 6000.0;
    hiss.gain = 0.15;
    b.Add(hiss);
    Tone rumble;
    rumble.wave = Wave::Sine;
    rumble.hz = 48.0;
    rumble.endHz = 40.0;
    // Taken from the roar rather than repeated, so the sine layer follows any change to the roar's
    // timing.
    rumble.envelope = roar.envelope;
    rumble.gate = roar.gate;
    rumble.gain = 0.35;
    b.Add(rumble);
    return b.ToPcm(kEffectPeak);
}

// A new quest: a soft rising fourth, like a note pinned to a board.
std::vector<int16_t> QuestNew(uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    Tone tap;
    tap.wave = Wave::Noise;
    tap.hz = 1800.0;
    tap.q = 1.0;
    tap.envelope = Envelope{0.001, 0.02, 0.0, 0.01};
    // The noise tick is over by 0.031 s, overlapping only the very start of the first note at 0.02
    // s.
    tap.gate = 0.021;
    tap.gain = 0.15;
    b.Add(tap);
    Tone first = Pluck(Wave::Triangle, 0.02, 74, 0.14, 0.4);
    first.vibratoHz = 5.0;
    first.vibratoCents = 8.0;
    b.Add(first);
    Tone second = Pluck(Wave::Triangle, 0.15, 79, 0.28, 0.4);
    second.vibratoHz = 5.0;
    second.vibratoCents = 8.0;
    b.Add(second);
    b.Add(Pluck(Wave::Sine, 0.15, 91, 0.12, 0.06));
    return b.ToPcm(kTapPeak);
}

// Seven little voices, each with its own shape so a crowd sounds varied.
std::vector<int16_t> Minion(int k, uint32_t seed) {
    auto b = SynthBuffer::OneShot(seed);
    // AddEffectClips passes 1 to 7. Voice 7 is the default branch, so any other number would get
    // the trill as well.
    switch (k) {
        case 1: {  // a rising "wee?"
            Tone t = Glide(Wave::Sine, 0.0, 650.0, 1300.0, 0.1, 0.12, 0.5);
            t.envelope = Envelope{0.005, 0.08, 0.5, 0.05};
            b.Add(t);
            Tone o = t;
            o.wave = Wave::Triangle;
            o.hz *= 2.0;
            o.endHz *= 2.0;
            o.gain = 0.1;
            b.Add(o);
            break;
        }
        case 2: {  // two quick blips
            b.Add(Pluck(Wave::Triangle, 0.0, 81, 0.05, 0.5));
            b.Add(Pluck(Wave::Triangle, 0.07, 86, 0.07, 0.5));
            b.Add(Pluck(Wave::Sine, 0.07, 98, 0.05, 0.1));
            break;
        }
        case 3: {  // a falling warble
            Tone t = Glide(Wave::Sine, 0.0, 1500.0, 750.0, 0.15, 0.16, 0.5);
            t.envelope = Envelope{0.005, 0.1, 0.6, 0.06};
            t.vibratoHz = 18.0;
            t.vibratoCents = 60.0;
            b.Add(t);
            break;
        }
        case 4: {  // "wee-oo": up, then down
            Tone up = Glide(Wave::Sine, 0.0, 700.0, 1400.0, 0.09, 0.09, 0.5);
            up.envelope = Envelope{0.005, 0.05, 0.8, 0.02};
            b.Add(up);
            // Begins at the time and pitch where the upward glide ends, 0.09 s and 1400 Hz, so the
            // two tones are heard as one voice turning round. Moving one end means moving the
            // other.
            Tone down = Glide(Wave::Sine, 0.09, 1400.0, 900.0, 0.1, 0.1, 0.5);
            down.envelope = Envelope{0.01, 0.06, 0.7, 0.05};
            b.Add(down);
            break;
        }
        case 5: {  // a triple chirp
            for (int i = 0; i < 3; ++i) {
                // Gate plus release is 0.055 s, less than the 0.06 s spacing, so the chirps stay
                // separate.
                Tone t = Glide(Wave::SoftSquare, 0.06 * i, 1000.0, 1250.0, 0.03, 0.035, 0.3);
                t.envelope = Envelope{0.003, 0.03, 0.5, 0.02};
                t.lowpassHz = 3000.0;
                b.Add(t);
            }
            break;
        }
        case 6: {  // a low, curious "hmm?"
            Tone t = Glide(Wave::Triangle, 0.0, 380.0, 620.0, 0.2, 0.22, 0.5);
            t.envelope = Envelope{0.02, 0.1, 0.7, 0.08};
            t.vibratoHz = 6.0;
            t.vibratoCents = 30.0;
            t.lowpassHz = 2000.0;
            b.Add(t);
            break;
        }
        default: {  // a giggly trill
            Tone t;
            t.hz = 1100.0;
            t.gate = 0.18;
            t.envelope = Envelope{0.01, 0.08, 0.6, 0.05};
            t.vibratoHz = 28.0;
            t.vibratoCents = 150.0;
            t.gain = 0.5;
            b.Add(t);
            // The vibrato is copied as well; being in cents, it bends both layers by the same
            // ratio and the octave between them holds.
            Tone o = t;
            o.hz = 2200.0;
            o.gain = 0.1;
            b.Add(o);
            break;
        }
    }
    return b.ToPcm(kTapPeak);
}

}  // namespace

// Adds the effects to the bank, whose Add throws on a name already in use, so a second call on the
// same bank fails at the first clip. The names are the keys that SoundClips::FromBank looks up, so
// a renamed clip would no longer be found.
void AddEffectClips(ClipBank& bank, uint32_t seed) {
    uint32_t s = seed;
    // Steps a linear congruential generator, wrapping modulo 2^32, and returns the new state.
    // Seeds therefore depend on call order: a clip inserted in the middle changes the seed of each
    // clip after it, while one appended at the end leaves the earlier ones as they were.
    auto next = [&s] { return s = s * 1664525u + 1013904223u; };
    bank.Add("buttop_tap", ButtonTap(next()));
    bank.Add("upgraded", Upgraded(next()));
    bank.Add("popup_closed", PopupClosed(next()));
    bank.Add("shop_open", ShopOpen(next()));
    bank.Add("milestone_reached", MilestoneReached(next()));
    bank.Add("conveyer_opened", ConveyerOpened(next()));
    bank.Add("elevator_open", ElevatorOpen(next()));
    bank.Add("elevator_open_alternative", ElevatorOpenAlternative(next()));
    bank.Add("coin", Coin(next()));
    bank.Add("character_tap", CharacterTap(next()));
    bank.Add("line_unlocked", LineUnlocked(next()));
    // Named differently from its Audio value, rocket_stage_build; SoundClips::FieldClipName makes
    // the same exception.
    bank.Add("stage_build", StageBuild(next()));
    for (int k = 1; k <= 7; ++k) {
        bank.Add("minion_" + std::to_string(k), Minion(k, next()));
    }
    bank.Add("special_golden", SpecialGolden(next()));
    bank.Add("special_green", SpecialGreen(next()));
    bank.Add("special_blue", SpecialBlue(next()));
    bank.Add("quest_completed", QuestCompleted(next()));
    bank.Add("quest_new", QuestNew(next()));
    bank.Add("achievement_earned", AchievementEarned(next()));
    bank.Add("countdown_beep", CountdownBeep(next()));
    bank.Add("rocket_ignition", RocketIgnition(next()));
}

}  // namespace rf
