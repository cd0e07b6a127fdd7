#include "sound/SynthClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/SoundClips.h"
#include "sound/SynthMusic.h"
#include "sound/WavFile.h"

namespace rf {
namespace {

constexpr double kFullScale = 32767.0;

// The game's clips are made once for the whole suite, as the game does.
const ClipBank& Bank() {
    static const ClipBank bank = SynthesizeGameClips();
    return bank;
}

struct ClipStats {
    double peak = 0.0;
    double mean = 0.0;
    double rms = 0.0;
    double maxStep = 0.0;  // largest jump between neighbouring samples
};

ClipStats Stats(const std::vector<int16_t>& s) {
    ClipStats st;
    double sum = 0.0, squares = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = s[i];
        st.peak = std::max(st.peak, std::abs(x));
        sum += x;
        squares += x * x;
        if (i > 0) st.maxStep = std::max(st.maxStep, std::abs(x - s[i - 1]));
    }
    st.mean = sum / static_cast<double>(s.size());
    st.rms = std::sqrt(squares / static_cast<double>(s.size()));
    return st;
}

// How alike two clips sound sample by sample over their common length
// (1: the same waveform).
double Similarity(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? std::abs(ab) / std::sqrt(aa * bb) : 0.0;
}

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Taps and chirps are short, fanfares and the rocket longer; the tune is a
// loop of a few bars.
constexpr ClipCase kClips[] = {
    {"buttop_tap", 0.04, 0.15},
    {"upgraded", 0.35, 0.8},
    {"popup_closed", 0.15, 0.45},
    {"shop_open", 0.3, 0.8},
    {"milestone_reached", 0.8, 1.6},
    {"conveyer_opened", 0.3, 0.8},
    {"elevator_open", 0.5, 1.1},
    {"elevator_open_alternative", 0.4, 1.1},
    {"coin", 0.3, 0.7},
    {"character_tap", 0.06, 0.2},
    {"line_unlocked", 0.7, 1.6},
    {"stage_build", 1.2, 2.5},
    {"minion_1", 0.1, 0.4},
    {"minion_2", 0.1, 0.4},
    {"minion_3", 0.1, 0.4},
    {"minion_4", 0.1, 0.4},
    {"minion_5", 0.1, 0.4},
    {"minion_6", 0.1, 0.4},
    {"minion_7", 0.1, 0.4},
    {"special_golden", 0.5, 1.1},
    {"special_green", 0.5, 1.0},
    {"special_blue", 0.6, 1.2},
    {"quest_completed", 0.6, 1.3},
    {"quest_new", 0.3, 0.8},
    {"achievement_earned", 0.4, 1.0},
    {"countdown_beep", 0.15, 0.5},
    {"rocket_ignition", 1.5, 3.0},
    {"main_music", 16.0, 30.0},
};

class SynthClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthClipTest, IsAudibleCleanAndOfItsLength) {
    const ClipCase c = GetParam();
    const auto clip = Bank().Find(c.name);
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_GE(clip->Seconds(), c.minSeconds);
    EXPECT_LE(clip->Seconds(), c.maxSeconds);

    const ClipStats st = Stats(clip->samples);
    EXPECT_LT(st.peak, 0.9 * kFullScale) << "headroom for overlapping clips";
    EXPECT_GT(st.peak, 0.2 * kFullScale) << "loud enough to hear";
    EXPECT_GT(st.rms, 0.02 * kFullScale) << "not a lone click";
    EXPECT_LT(std::abs(st.mean), 0.005 * kFullScale) << "DC offset";

    // Clips begin at rest, and one-shots end at rest: no click when they
    // start or stop (the music runs on into its own beginning).
    EXPECT_LT(std::abs(clip->samples.front()), 0.01 * kFullScale);
    if (std::string(c.name) != kMainMusicClip) {
        EXPECT_LT(std::abs(clip->samples.back()), 0.01 * kFullScale);
    }
}

INSTANTIATE_TEST_SUITE_P(GameClips, SynthClipTest, ::testing::ValuesIn(kClips),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SynthClipsTest, BankHoldsExactlyTheClipsTheManagerAsksFor) {
    EXPECT_EQ(Bank().Size(), std::size(kClips));
    const SoundClips clips = SoundClips::FromBank(Bank());
    for (std::size_t i = 0; i < clips.effects.size(); ++i) {
        EXPECT_NE(clips.effects[i], nullptr) << SoundClips::FieldClipName(static_cast<int>(i));
    }
    EXPECT_EQ(clips.minionSounds.size(), 7u);
    EXPECT_NE(clips.MainMusic, nullptr);
}

TEST(SynthClipsTest, EveryClipSoundsDifferentFromEveryOther) {
    const auto& all = Bank().Clips();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_LT(Similarity(all[i]->samples, all[j]->samples), 0.8) << all[i]->name << " vs " << all[j]->name;
        }
    }
}

TEST(SynthClipsTest, MusicLoopsWithoutSeam) {
    const auto music = Bank().Find(kMainMusicClip);
    ASSERT_NE(music, nullptr);
    const auto& s = music->samples;
    // Exactly its bars: a loop a sample too long or short would stutter.
    const double expected = kMainMusicBars * 4 * 60.0 / kMainMusicBpm * kAudioSampleRate;
    EXPECT_NEAR(static_cast<double>(s.size()), expected, 1.0);

    // The tune's own bar line falls somewhere in the first 10 ms (the clip
    // begins a little early, at a quiet sample). Played looping, nothing
    // there, nor at the clip's ends, jumps more than the music does anywhere
    // else.
    const std::size_t early = kAudioSampleRate / 100;
    double loopStep = std::abs(double(s.front()) - double(s.back()));
    for (std::size_t i = 1; i <= early; ++i) loopStep = std::max(loopStep, std::abs(double(s[i]) - double(s[i - 1])));
    const std::vector<int16_t> rest(s.begin() + static_cast<std::ptrdiff_t>(early), s.end());
    const double elsewhere = Stats(rest).maxStep;
    RecordProperty("loop_step", std::to_string(loopStep));
    RecordProperty("elsewhere_step", std::to_string(elsewhere));
    EXPECT_LE(loopStep, elsewhere);
}

TEST(SynthClipsTest, SameSeedSameSamplesOtherSeedOtherNoise) {
    const ClipBank again = SynthesizeGameClips();
    for (const auto& clip : Bank().Clips()) {
        EXPECT_EQ(again.Find(clip->name)->samples, clip->samples) << clip->name;
    }
    const ClipBank other = SynthesizeGameClips(kDefaultSynthSeed + 1);
    EXPECT_NE(other.Find("popup_closed")->samples, Bank().Find("popup_closed")->samples);
}

// Set RF_SOUND_WAV_DIR to a folder to listen to the clips.
TEST(SynthClipsTest, WritesWavFilesWhenAsked) {
    const char* dir = std::getenv("RF_SOUND_WAV_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "RF_SOUND_WAV_DIR not set";
    std::filesystem::create_directories(dir);
    for (const auto& clip : Bank().Clips()) {
        const auto file = std::filesystem::path(dir) / (clip->name + ".wav");
        WriteWav(file, clip->samples);
        EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * clip->samples.size());
    }
}

}  // namespace
}  // namespace rf
