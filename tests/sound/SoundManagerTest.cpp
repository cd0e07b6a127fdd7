/*
 * Drives SoundManager frame by frame against a recording backend and checks what it loads, plays
 * and logs. Start-up is spread over frames: the music begins on the first one and the effects load
 * on the second, so the tests advance the scheduler by hand before they ask for a sound. The clips
 * carry a tag in their samples, which lets a backend handle be traced back to the clip name. The
 * manager registers itself as a single instance and reads its switches from the installed
 * preferences, so the order in which these are set up and torn down matters throughout.
 */
#include "sound/SoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "common/TestNames.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "engine/TestLogCapture.h"
#include "sound/ClipBank.h"
#include "sound/RecordingAudioBackend.h"
#include "sound/SoundClips.h"
#include "state/PrefsHelper.h"

namespace rf {
namespace {

using rf::testing::RecordingAudioBackend;
using rf::testing::TestLogCapture;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

// A bank of tiny clips whose every sample is the clip's tag, so a played
// handle tells which clip the manager picked.
ClipBank TaggedBank(int minionCount = 7) {
    ClipBank bank;
    // Effects are tagged from 100 upwards, minion voices from 201 and the music 999. ClipOf
    // reverses this mapping, so the ranges must not overlap and both places have to change
    // together.
    int16_t tag = 100;
    for (int i = 0; i < SoundClips::kEffectFields; ++i) {
        bank.Add(std::string(SoundClips::FieldClipName(i)), std::vector<int16_t>(3, tag++));
    }
    for (int k = 1; k <= minionCount; ++k) {
        bank.Add("minion_" + std::to_string(k), std::vector<int16_t>(3, static_cast<int16_t>(200 + k)));
    }
    bank.Add("main_music", std::vector<int16_t>(3, 999));
    return bank;
}

class SoundManagerTest : public ::testing::Test {
protected:
    // The store must be in place before a manager is created, because its constructor reads the
    // switches and throws without one. TearDown goes the other way and destroys the manager while
    // the store is still installed.
    void SetUp() override { PrefsHelper::Install(&prefs); }
    void TearDown() override {
        manager.reset();
        PrefsHelper::Install(nullptr);
    }

    SoundManager& Start() { return Start(TaggedBank()); }
    SoundManager& Start(const ClipBank& bank) {
        // The new manager is built before the assignment releases the old one. If a live manager
        // is still held here, the new one finds it registered and removes itself, so a test that
        // starts twice must reset the member first.
        manager = std::make_unique<SoundManager>(audio, scheduler, SoundClips::FromBank(bank), random);
        return *manager;
    }
    // Start-up, the first frame, and the frame that loads the effects.
    SoundManager& StartLoaded() {
        SoundManager& m = Start();
        scheduler.Advance(kFrame);
        scheduler.Advance(kFrame);
        return m;
    }

    // The clip name behind a backend handle, read from its tag.
    std::string ClipOf(int handle) const {
        // A handle is the index into the backend's list of loaded clips, and at() throws on a bad
        // one such as -1. A front sample of 203 gives minion_3, and 100 gives the first effect
        // field.
        const int16_t tag = audio.loaded.at(static_cast<std::size_t>(handle)).front();
        if (tag >= 201 && tag <= 207) return "minion_" + std::to_string(tag - 200);
        if (tag == 999) return "main_music";
        return std::string(SoundClips::FieldClipName(tag - 100));
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (int h : audio.played) names.push_back(ClipOf(h));
        return names;
    }

    PreferenceStore prefs = PreferenceStore::InMemory();
    Scheduler scheduler;
    RecordingAudioBackend audio;
    // The fixed seed makes the random choice of minion voices repeatable from run to run.
    std::mt19937 random{7};
    // Declared last so that it is destroyed before the backend and the scheduler it was given.
    std::unique_ptr<SoundManager> manager;
};

TEST_F(SoundManagerTest, EffectsPlayOnlyOnceTheirLoadStepHasRun) {
    SoundManager& m = Start();
    // Requests made before the effects are loaded are dropped, not queued: the final list holds
    // only the two sounds asked for after the second frame.
    m.PlaySound(Audio::coin);
    scheduler.Advance(kFrame);
    m.PlaySound(Audio::coin);  // the first frame: still loading
    EXPECT_TRUE(audio.played.empty());
    EXPECT_TRUE(m.audioDataList().empty());

    scheduler.Advance(kFrame);
    m.PlaySound(Audio::coin);
    m.PlaySound(Audio::coin);  // effects overlap: both play
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"coin", "coin"}));
}

// Clips still being made: the effects and the music wait for them frame
// by frame, then load as made clips do; a scene that needs them now waits.
TEST_F(SoundManagerTest, ClipsMadeMeanwhileLoadWhenReadyOrWhenWaitedFor) {
    for (const bool waitForThem : {false, true}) {
        SCOPED_TRACE(waitForThem ? "waited for" : "frame by frame");
        // A fresh backend clears the calls of the previous round. No manager exists at this
        // moment, because the loop ends by destroying it.
        audio = RecordingAudioBackend();
        std::promise<SoundClips> making;
        manager = std::make_unique<SoundManager>(audio, scheduler, making.get_future(), random);
        // Five frames are more than the two that loading takes with finished clips, so anything
        // loaded by now would mean that the manager did not wait for the future.
        for (int i = 0; i < 5; ++i) scheduler.Advance(kFrame);
        manager->PlaySound(Audio::coin);
        EXPECT_FALSE(manager->HasClips());
        EXPECT_TRUE(manager->audioDataList().empty());
        EXPECT_TRUE(audio.musicCalls.empty());
        EXPECT_TRUE(audio.played.empty());

        making.set_value(SoundClips::FromBank(TaggedBank()));
        // Both ways must end in the same state. A single frame is enough for effects and music
        // together, since the start-up frames have already passed.
        if (waitForThem) {
            manager->WaitForClips();
        } else {
            scheduler.Advance(kFrame);
        }
        ASSERT_EQ(manager->audioDataList().size(), static_cast<std::size_t>(kAudioCount));
        for (int i = 0; i < kAudioCount; ++i)
            EXPECT_EQ(manager->audioDataList()[static_cast<std::size_t>(i)].CurrentAudio, static_cast<Audio>(i));
        EXPECT_EQ(audio.musicCalls.size(), 1u);
        manager->PlaySound(Audio::coin);
        EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"coin"}));
        // Nothing loads twice afterwards.
        scheduler.Advance(kFrame);
        EXPECT_EQ(manager->audioDataList().size(), static_cast<std::size_t>(kAudioCount));
        // Without this, the manager of the second round would find the first one registered and
        // remove itself.
        manager.reset();
    }
}

TEST_F(SoundManagerTest, LoadsEveryEffectInAscendingOrderWithItsClip) {
    const SoundManager& m = StartLoaded();
    ASSERT_EQ(m.audioDataList().size(), static_cast<std::size_t>(kAudioCount));
    for (int i = 0; i < kAudioCount; ++i) {
        const AudioData& data = m.audioDataList()[static_cast<std::size_t>(i)];
        EXPECT_EQ(data.CurrentAudio, static_cast<Audio>(i));
        ASSERT_TRUE(data.AudioPointer.has_value()) << AudioName(data.CurrentAudio);
        // This effect is the one whose clip name differs from its enum name. The clip is then
        // checked twice, through the samples behind the handle and through the recorded name.
        const std::string expected = i == static_cast<int>(Audio::rocket_stage_build)
                                         ? "stage_build"
                                         : std::string(AudioName(data.CurrentAudio));
        EXPECT_EQ(ClipOf(*data.AudioPointer), expected);
        EXPECT_EQ(data.Clip->name, expected);
    }
    scheduler.Advance(kFrame);
    EXPECT_EQ(m.audioDataList().size(), static_cast<std::size_t>(kAudioCount)) << "loaded once only";
}

// Sound and music switches as stored in the preferences (-1: never written).
struct SwitchCase {
    int sound;
    int music;
    bool effectsPlay;
    bool musicStarts;
};

class SoundManagerSwitchTest : public SoundManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundManagerSwitchTest, SwitchesDecideWhatPlays) {
    const SwitchCase c = GetParam();
    // A value of -1 leaves the key unwritten, which tests the default. The writes have to come
    // before the start because the switches are read only then.
    if (c.sound >= 0) prefs.SetInt("sound_enabled_key", c.sound);
    if (c.music >= 0) prefs.SetInt("music_enabled_key", c.music);
    SoundManager& m = StartLoaded();

    EXPECT_EQ(SoundManager::IsSoundEnabled(), c.effectsPlay);
    EXPECT_EQ(SoundManager::IsMusicEnabled(), c.musicStarts);
    m.PlaySound(Audio::upgraded);
    m.PlayerMinionSound();
    EXPECT_EQ(audio.played.empty(), !c.effectsPlay);

    // The clip is set on the music player either way; it only starts when on.
    ASSERT_NE(m.MusicClip(), nullptr);
    EXPECT_EQ(m.MusicClip()->name, "main_music");
    ASSERT_EQ(audio.musicCalls.size(), c.musicStarts ? 1u : 0u);
    if (c.musicStarts) {
        EXPECT_EQ(ClipOf(audio.musicCalls[0].clip), "main_music");
        EXPECT_TRUE(audio.musicCalls[0].loop);
    }
}

INSTANTIATE_TEST_SUITE_P(Prefs, SoundManagerSwitchTest,
                         ::testing::Values(SwitchCase{-1, -1, true, true},  // new install: both on
                                           SwitchCase{0, 1, false, true}, SwitchCase{1, 0, true, false},
                                           SwitchCase{0, 0, false, false}, SwitchCase{2, 2, false, false}),
                         [](const auto& p) {
                             return "Sound" + testing::NumberName(p.param.sound) + "_Music" +
                                    testing::NumberName(p.param.music);
                         });  // only 1 counts as on

TEST_F(SoundManagerTest, SwitchesAreReadOnceAtStart) {
    SoundManager& m = StartLoaded();
    // Saving changes the store but not the running manager, whose flags keep their values until a
    // new one is started.
    PrefsHelper::SaveSoundEnabled(false);
    PrefsHelper::SaveMusicEnabled(false);
    m.PlaySound(Audio::coin);
    EXPECT_EQ(audio.played.size(), 1u);
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
}

TEST_F(SoundManagerTest, MusicStartsOnTheFirstFrameAndIsNotRestartedWhilePlaying) {
    SoundManager& m = Start();
    EXPECT_TRUE(audio.musicCalls.empty());
    scheduler.Advance(kFrame);
    ASSERT_EQ(audio.musicCalls.size(), 1u);

    m.PlayMainMusic();
    m.PlayMainMusic();
    EXPECT_EQ(audio.musicCalls.size(), 1u);

    // Once it has stopped, asking again starts it again, with the clip loaded once.
    audio.StopMusic();
    m.PlayMainMusic();
    ASSERT_EQ(audio.musicCalls.size(), 2u);
    // The same handle in both calls shows that the stored clip was reused and not handed to the
    // backend again.
    EXPECT_EQ(audio.musicCalls[1].clip, audio.musicCalls[0].clip);
}

TEST_F(SoundManagerTest, WithoutMusicClipNothingIsSet) {
    TestLogCapture log;  // the effects of this bank are missing too
    ClipBank bank;
    bank.Add("coin", {1, 2, 3});
    SoundManager& m = Start(bank);
    scheduler.Advance(kFrame);
    m.PlayMainMusic();
    EXPECT_EQ(m.MusicClip(), nullptr);
    EXPECT_TRUE(audio.musicCalls.empty());
}

TEST_F(SoundManagerTest, AFailedLoadIsLoggedAndListedWithoutPointer) {
    TestLogCapture log;
    // Picks out one clip by its tag, which is 100 plus the enum value, so that exactly one load
    // fails.
    audio.refuse = [](std::span<const int16_t> s) { return s.front() == 100 + static_cast<int>(Audio::coin); };
    SoundManager& m = StartLoaded();

    ASSERT_EQ(m.audioDataList().size(), static_cast<std::size_t>(kAudioCount));
    // The failed effect keeps its entry, so an effect's position in the list still equals its enum
    // value. Leaving it out would shift the effects after it.
    const AudioData& coin = m.audioDataList()[static_cast<std::size_t>(Audio::coin)];
    EXPECT_EQ(coin.CurrentAudio, Audio::coin);
    EXPECT_FALSE(coin.AudioPointer.has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.lines.back().text, HasSubstr("coin"));

    m.PlaySound(Audio::coin);
    m.PlaySound(Audio::coin, true, 1.0f);
    EXPECT_TRUE(audio.played.empty());
    m.PlaySound(Audio::upgraded);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"upgraded"});
}

TEST_F(SoundManagerTest, MissingClipsStaySilentInsteadOfFailing) {
    TestLogCapture log;
    // Voices 6 and 7 have no clip at all, unlike a clip that the backend refuses: here the clip
    // pointer is null as well as the handle being absent. The log must name the missing voice by
    // number.
    ClipBank bank = TaggedBank(5);  // two minion voices short
    const SoundManager* m = nullptr;
    ASSERT_NO_THROW(m = &Start(bank));
    scheduler.Advance(kFrame);
    scheduler.Advance(kFrame);

    ASSERT_EQ(m->audioDataList().size(), static_cast<std::size_t>(kAudioCount));
    for (Audio a : {Audio::minion_6, Audio::minion_7}) {
        const AudioData& data = m->audioDataList()[static_cast<std::size_t>(a)];
        EXPECT_EQ(data.Clip, nullptr);
        EXPECT_FALSE(data.AudioPointer.has_value());
    }
    EXPECT_TRUE(m->audioDataList()[static_cast<std::size_t>(Audio::minion_5)].AudioPointer.has_value());
    EXPECT_GE(log.Count(LogLevel::Error), 2);
    bool named = false;
    for (const auto& line : log.lines) named = named || line.text.find("minion sound 6") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(SoundManagerTest, WithoutSoundDeviceEverythingIsListedQuietly) {
    TestLogCapture log;
    // Every load now returns -1, just as a refused one does, yet no error may be logged. The
    // entries are still listed, without anything to play.
    audio.available = false;
    SoundManager& m = StartLoaded();
    EXPECT_EQ(m.audioDataList().size(), static_cast<std::size_t>(kAudioCount));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the backend has already said it is silent";
    m.PlaySound(Audio::coin);
    EXPECT_TRUE(audio.played.empty());
}

// Without a device the game makes no clips at all: nothing is missed, so nothing is logged.
TEST_F(SoundManagerTest, WithoutSoundDeviceNoClipsAreMissed) {
    TestLogCapture log;
    audio.available = false;
    const SoundManager& m = Start(ClipBank{});
    scheduler.Advance(kFrame);
    scheduler.Advance(kFrame);
    EXPECT_EQ(m.audioDataList().size(), static_cast<std::size_t>(kAudioCount));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines.front().text);
}

TEST_F(SoundManagerTest, VolumeAndPathDoNotChangeWhatPlays) {
    SoundManager& m = StartLoaded();
    m.PlaySound(Audio::line_unlocked, true, 0.0f);
    m.PlaySound(Audio::line_unlocked, false, 0.25f);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"line_unlocked", "line_unlocked"}));
}

TEST_F(SoundManagerTest, MinionSoundsCoverExactlyTheSevenVoices) {
    SoundManager& m = StartLoaded();
    std::map<std::string, int> counts;
    // With seven equally likely voices, 700 calls give about 100 each. The limit of 50 leaves room
    // for chance but catches a voice that is rarely picked, and the count of names rules out other
    // clips.
    for (int i = 0; i < 700; ++i) m.PlayerMinionSound();
    for (const std::string& name : PlayedClips()) ++counts[name];
    ASSERT_EQ(counts.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        // Each voice about a seventh of the time.
        EXPECT_GT(counts["minion_" + std::to_string(k)], 50) << k;
    }
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItself) {
    SoundManager& first = Start();
    ASSERT_EQ(SoundManager::instance(), &first);
    // Written after the first manager has read its switches. If the second one read them too, the
    // shared sound flag would turn off and the check below would notice.
    prefs.SetInt("sound_enabled_key", 0);

    auto second = std::make_unique<SoundManager>(audio, scheduler, SoundClips::FromBank(TaggedBank()), random);
    EXPECT_TRUE(second->IsRemoved());
    EXPECT_FALSE(first.IsRemoved());
    EXPECT_EQ(SoundManager::instance(), &first);
    EXPECT_TRUE(SoundManager::IsSoundEnabled()) << "the second one reads no preferences";

    scheduler.Advance(kFrame);
    scheduler.Advance(kFrame);
    EXPECT_TRUE(second->audioDataList().empty());
    EXPECT_EQ(audio.loaded.size(), static_cast<std::size_t>(kAudioCount) + 1) << "the effects and the music, once";
    EXPECT_EQ(audio.musicCalls.size(), 1u);
    second->PlaySound(Audio::coin);
    second->PlayMainMusic();
    EXPECT_TRUE(audio.played.empty());
    EXPECT_EQ(audio.musicCalls.size(), 1u);

    // Destroying the removed manager must not clear the registration, which belongs to the first
    // one.
    second.reset();
    EXPECT_EQ(SoundManager::instance(), &first);
    manager.reset();
    EXPECT_EQ(SoundManager::instance(), nullptr);

    // With the first gone, the next one is live again.
    SoundManager& third = Start();
    EXPECT_EQ(SoundManager::instance(), &third);
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
}

TEST_F(SoundManagerTest, WithoutPreferenceStoreNothingStaysRegistered) {
    PrefsHelper::Install(nullptr);
    // The constructor fails part-way, so no destructor runs for the manager. It must therefore
    // leave neither an instance pointer nor a scheduled step behind, as both would refer to an
    // object that was never completed.
    EXPECT_THROW(Start(), std::logic_error);
    EXPECT_EQ(SoundManager::instance(), nullptr);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST_F(SoundManagerTest, DestroyedManagerLeavesNoStepsBehind) {
    Start();
    // Destroyed before its first frame, the manager still has its loading steps pending. They have
    // to be cancelled with it, or the following frames would run them on a dead object.
    manager.reset();
    scheduler.Advance(kFrame);
    scheduler.Advance(kFrame);
    EXPECT_TRUE(audio.loaded.empty());
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

}  // namespace
}  // namespace rf
