/*
 * Renders short tones and judges the resulting samples by measurement: zero crossings for pitch,
 * peak and average for scaling, and sample differences for looping. Steady builds a plain tone,
 * Add mixes it into a OneShot or Loop buffer, and ToPcm turns the mix into 16-bit samples. The
 * envelope tests skip the buffer and step through Level at the sample rate. The last test writes a
 * wave file to a temporary folder and reads its bytes back.
 */
#include "sound/SynthBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/TestNames.h"
#include "engine/TestTempDir.h"
#include "engine/audio/IAudioBackend.h"
#include "sound/WavFile.h"

namespace rf {
namespace {

constexpr double kRate = kAudioSampleRate;

// Sign changes from negative to positive: one per cycle of a clean tone.
int RisingCrossings(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    int n = 0;
    // Zero counts as positive, so -1, 0, 1 is one crossing, not two. Starting at from + 1 keeps
    // s[i - 1] inside the window, and a window reaching past the samples is cut short.
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return n;
}

// The gate is the time in seconds before the release starts. The text also becomes the test's
// name, so it must be unique and hold only letters, digits and spaces.
struct EnvelopeCase {
    const char* what;
    Envelope envelope;
    double gate;
};

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, StartsAndEndsAtZeroWithoutJumps) {
    const auto [what, e, gate] = GetParam();
    const double end = gate + e.release;
    EXPECT_EQ(e.Level(0.0, gate), 0.0);
    EXPECT_EQ(e.Level(end, gate), 0.0);
    EXPECT_EQ(e.Level(end + 0.1, gate), 0.0);
    double previous = 0.0, loudest = 0.0;
    for (double t = 0.0; t <= end; t += 1.0 / kRate) {
        const double level = e.Level(t, gate);
        // No step larger than the steepest ramp of the envelope allows.
        EXPECT_LT(std::abs(level - previous), 0.02) << what << " at " << t;
        loudest = std::max(loudest, level);
        previous = level;
    }
    EXPECT_LE(loudest, 1.0);
    EXPECT_GT(loudest, 0.0);
}

// The gate picks the phase that the release interrupts: 0.02 s falls inside a 0.05 s attack, and
// 0.1 s inside a 0.2 s decay. The percussive gate, 0.203, is attack plus decay, so the level has
// already sunk to its sustain of zero.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EnvelopeTest,
    ::testing::Values(EnvelopeCase{"held", Envelope{0.01, 0.05, 0.6, 0.1}, 0.3},
                      EnvelopeCase{"released during the attack", Envelope{0.05, 0.05, 0.6, 0.05}, 0.02},
                      EnvelopeCase{"released during the decay", Envelope{0.005, 0.2, 0.3, 0.05}, 0.1},
                      EnvelopeCase{"percussive", Envelope{0.003, 0.2, 0.0, 0.04}, 0.203}),
    [](const auto& p) {
        // GoogleTest accepts only letters, digits and underscores in these names.
        std::string name = p.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// With a sustain of 1.0 the level stays flat between the 10 ms attack and the 10 ms release, so
// crossings and peaks are easy to predict. The tone lasts seconds + 0.01.
Tone Steady(Wave wave, double hz, double seconds) {
    Tone t;
    t.wave = wave;
    t.hz = hz;
    t.gate = seconds;
    t.gain = 0.5;
    t.envelope = Envelope{0.01, 0.01, 1.0, 0.01};
    return t;
}

class WavePitchTest : public ::testing::TestWithParam<Wave> {};

TEST_P(WavePitchTest, PlaysAtItsPitch) {
    auto b = SynthBuffer::OneShot(1);
    b.Add(Steady(GetParam(), 440.0, 0.5));
    const auto pcm = b.ToPcm(0.5);
    // The tone lasts 0.51 s with its release, about 224 cycles. The check accepts 223 to 234
    // crossings.
    EXPECT_NEAR(RisingCrossings(pcm, 0, pcm.size()), 440 * 0.52, 6);
}

INSTANTIATE_TEST_SUITE_P(Waves, WavePitchTest, ::testing::Values(Wave::Sine, Wave::Triangle, Wave::SoftSquare),
                         [](const auto& p) {
                             switch (p.param) {
                                 case Wave::Sine:
                                     return std::string("Sine");
                                 case Wave::Triangle:
                                     return std::string("Triangle");
                                 case Wave::SoftSquare:
                                     return std::string("SoftSquare");
                                 case Wave::Noise:
                                     return std::string("Noise");
                             }
                             return std::string("Unknown");
                         });

TEST(SynthBufferTest, SlideMovesThePitch) {
    auto b = SynthBuffer::OneShot(1);
    Tone t = Steady(Wave::Sine, 200.0, 1.0);
    t.endHz = 800.0;
    b.Add(t);
    const auto pcm = b.ToPcm(0.5);
    const auto tenth = static_cast<std::size_t>(0.1 * kRate);
    // About 200 Hz in the first tenth of a second, about 800 Hz near the end.
    EXPECT_NEAR(RisingCrossings(pcm, 0, tenth), 23, 4);
    // A linear slide averages 770 Hz here, giving 77 crossings; an exponential one gives about 75,
    // which also passes. The window ends where the release starts.
    EXPECT_NEAR(RisingCrossings(pcm, 9 * tenth, 10 * tenth), 78, 5);
}

TEST(SynthBufferTest, OneShotGrowsToTheLastRelease) {
    auto b = SynthBuffer::OneShot(1);
    Tone late = Steady(Wave::Sine, 300.0, 0.2);
    late.start = 0.5;
    b.Add(late);
    // This tone ends at 0.11 s, long before the first one, so adding it must not shorten the
    // buffer.
    b.Add(Steady(Wave::Sine, 500.0, 0.1));
    EXPECT_NEAR(b.Seconds(), 0.5 + 0.2 + 0.01, 1.0 / kRate);
}

TEST(SynthBufferTest, LoopWrapsTailsToTheStart) {
    // A note crossing the loop point must sound the same as unwrapped.
    const std::size_t n = 22050;
    Tone t = Steady(Wave::Triangle, 330.0, 0.1);
    t.start = static_cast<double>(n - 2000) / kRate;
    auto loop = SynthBuffer::Loop(n, 1);
    loop.Add(t);
    auto flat = SynthBuffer::OneShot(1);
    flat.Add(t);
    ASSERT_EQ(loop.Size(), n);
    const auto wrapped = loop.ToPcm(0.5);
    const auto straight = flat.ToPcm(0.5);
    // Compare well inside the note, where fades and DC removal do not reach:
    // the part past the loop point and the part before it.
    int wrappedDiff = 0, beforeDiff = 0;
    for (std::size_t i = 0; i < 1000; ++i) {
        // Index 500 + i lies 2500 + i samples into the note, which started 2000 samples before the
        // loop point. The note must outlast 3500 samples for this to compare sound with sound.
        wrappedDiff = std::max(wrappedDiff, std::abs(wrapped[500 + i] - straight[n + 500 + i]));
        beforeDiff = std::max(beforeDiff, std::abs(wrapped[n - 1000 + i] - straight[n - 1000 + i]));
    }
    EXPECT_LT(wrappedDiff, 120);
    EXPECT_LT(beforeDiff, 120);
}

TEST(SynthBufferTest, ToPcmScalesToThePeakAndRemovesDc) {
    auto b = SynthBuffer::OneShot(3);
    b.Add(Steady(Wave::Noise, 2000.0, 0.3));
    // Half a cycle of a slow sine: strongly positive on average.
    b.Add(Steady(Wave::Sine, 1.5, 0.3));
    const auto pcm = b.ToPcm(0.6);
    int peak = 0;
    double sum = 0.0;
    for (int16_t s : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sum += s;
    }
    // 0.6 * 32767 is 19660.2, so the peak must be 19660, give or take one.
    EXPECT_NEAR(peak, std::lround(0.6 * 32767.0), 1);
    EXPECT_LT(std::abs(sum / static_cast<double>(pcm.size())), 0.005 * 32767.0);
    EXPECT_THROW(b.ToPcm(1.0), std::invalid_argument);
    // A buffer without tones converts to no samples instead of throwing.
    EXPECT_TRUE(SynthBuffer::OneShot(1).ToPcm(0.5).empty());
}

TEST(SynthBufferTest, RejectsImpossibleTones) {
    auto b = SynthBuffer::OneShot(1);
    Tone t = Steady(Wave::Sine, 440.0, 0.1);
    t.gate = 0.0;
    EXPECT_THROW(b.Add(t), std::invalid_argument);
    // A fresh tone, so that the zero pitch is its only fault.
    t = Steady(Wave::Sine, 0.0, 0.1);
    EXPECT_THROW(b.Add(t), std::invalid_argument);
    EXPECT_THROW(SynthBuffer::Loop(0, 1), std::invalid_argument);
}

TEST(WavFileTest, WritesAPlayableMonoWave) {
    rf::testing::TestTempDir dir;
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const auto file = dir / "clip.wav";
    WriteWav(file, samples);

    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops the test on a wrong size, since the reads below index into the bytes unchecked. Five
    // samples make 44 + 10 = 54 bytes.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    // Wave files store the low byte first: 1000 is 0x03E8, stored as E8 03.
    auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), static_cast<uint32_t>(kAudioSampleRate));
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast brings back the sign: 0xFC18 reads as 64536 and becomes -1000.
        EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * i)), samples[i]);
    }
    // The writer must report a folder that does not exist, not create it.
    EXPECT_THROW(WriteWav(dir / "missing" / "clip.wav", samples), std::runtime_error);
}

}  // namespace
}  // namespace rf
