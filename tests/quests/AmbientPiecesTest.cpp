/*
 * Checks ambient scene presenters (a window silhouette, underground alligators and tappable
 * animals) by stepping them through simulated time and tapping them at chosen moments. Sounds go
 * into a recording player and random numbers come from a scripted queue, so timings, draws and
 * playback can be compared exactly. Presenters and Spine animations are updated separately, so a
 * test has to advance both when it depends on both. The fixtures own the nodes and fakes, while
 * the presenters hold on to them by reference or through callbacks.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "common/RecordingEffects.h"
#include "common/TestNames.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpineAnimation.h"
#include "screens/IEffectPlayer.h"
#include "world/ambient/AlligatorHelper.h"
#include "world/ambient/AnimalPresenter.h"
#include "world/ambient/UndergroundPresenter.h"
#include "world/ambient/WindowPresenter.h"

namespace rf {
namespace {

using test::RecordingEffects;

// Hands out the given numbers in turn (the lower bound once they run out).
struct ScriptedRandom {
    // Values are returned as they stand, without clamping to the requested range, so a script has
    // to match the order and bounds of the draws.
    std::deque<int> next;
    std::vector<std::pair<int, int>> asked;
    // The callback captures this object's address: it must stay in place while a presenter can
    // still draw. In return, a queue filled after the callback is handed out still takes effect.
    AmbientRandom Source() {
        return [this](int lo, int hi) {
            asked.emplace_back(lo, hi);
            if (next.empty()) return lo;
            const int v = next.front();
            next.pop_front();
            return v;
        };
    }
};

// Runs whole steps until the time is covered. The small margin absorbs float rounding, so 4.8 s at
// 0.1 s gives 48 updates, not a 49th.
void Advance(Component& c, float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) c.Update(step);
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        shadow.DefineAnimation("animation", 2.0f);
        // Runs after the window member is built, yet its first draw still gets 3, since the source
        // reads the queue at call time.
        random.next = {3, 2};
    }
    Node node{"Window"};
    SpineAnimation& shadow = node.AddComponent<SpineAnimation>("window_shadow");
    RecordingEffects effects;
    ScriptedRandom random;
    WindowPresenter& window = node.AddComponent<WindowPresenter>(
        shadow, effects, std::array<Audio, 4>{Audio::minion_1, Audio::minion_2, Audio::minion_3, Audio::minion_4},
        random.Source());
};

// The first frame fades the silhouette out; 5 s later a random one fades in
// and stays 20 s, then the next pause begins.
TEST_F(WindowTest, ShowsASilhouetteFor20SecondsAfterEach5SecondPause) {
    window.Update(0.1f);
    EXPECT_TRUE(window.OnPause());
    Advance(window, 4.8f);
    EXPECT_TRUE(window.OnPause());
    EXPECT_FLOAT_EQ(window.ShadowAlpha(), 0.0f);
    Advance(window, 0.2f);
    EXPECT_FALSE(window.OnPause());
    EXPECT_EQ(window.SkinNumber(), 3);
    EXPECT_EQ(shadow.Skin(), "3");
    EXPECT_EQ(random.asked.at(0), (std::pair<int, int>{1, 4}));
    Advance(window, 1.0f);
    // Advancing the window does not move the skeleton's own clock, so it is stepped here by hand.
    shadow.Update(1.0f);
    EXPECT_EQ(shadow.CurrentAnimation(), "animation");
    EXPECT_TRUE(shadow.IsLooping());
    EXPECT_FLOAT_EQ(window.ShadowAlpha(), 1.0f);
    // The clock now reaches 24.9 s, just short of 20 s after the silhouette came; the next 0.3 s
    // crosses that limit.
    Advance(window, 18.8f);
    EXPECT_FALSE(window.OnPause());
    Advance(window, 0.3f);
    EXPECT_TRUE(window.OnPause());
}

// A tap sends the silhouette away with its own sound; during the pause a tap
// stays silent.
TEST_F(WindowTest, ATapDuringThePauseStaysSilent) {
    window.Update(0.1f);
    window.OnTap();
    EXPECT_TRUE(effects.played.empty());
    Advance(window, 5.1f);
    ASSERT_FALSE(window.OnPause());
    window.OnTap();
    ASSERT_EQ(effects.played.size(), 1u);
    // Skin 3 goes with the third sound: skins count from 1, the array from 0.
    EXPECT_EQ(effects.played[0], Audio::minion_3);
    EXPECT_TRUE(window.OnPause());
    // The tap 2 s into the pause must not restart it: 2.0 + 3.1 s after the first tap, the next
    // silhouette is already due.
    Advance(window, 2.0f);
    window.OnTap();
    EXPECT_EQ(effects.played.size(), 1u);
    // The pause after a tap lasts 5 s too, then the next silhouette comes.
    Advance(window, 3.1f);
    EXPECT_FALSE(window.OnPause());
    EXPECT_EQ(window.SkinNumber(), 2);
}

class AlligatorTest : public ::testing::Test {
protected:
    AlligatorTest() {
        for (Node* n : {&a, &b}) {
            auto& anim = n->AddComponent<SpineAnimation>("alligator");
            anim.DefineAnimation("action", 7.0f);
            anims.push_back(&anim);
            // Both vectors grow together, so one index gives the animation and the helper of the
            // same node.
            helpers.push_back(&n->AddComponent<AlligatorHelper>(effects, Audio::character_tap));
        }
    }
    Node root{"Underground"}, a{"A"}, b{"B"};
    RecordingEffects effects;
    ScriptedRandom random;
    std::vector<SpineAnimation*> anims;
    std::vector<AlligatorHelper*> helpers;
};

// All freeze at the start of their action; the first frame wakes one, and
// later rolls wait 30 to 119 s and replay an awake one's action.
TEST_F(AlligatorTest, OneWakesOnTheFirstFrameAndTheNextAfterARandomDelay) {
    // Numbers are used in pairs, delay before index: 45 s and alligator 1 on the first frame, then
    // 60 s and alligator 1 again.
    random.next = {45, 1, 60, 1};
    auto& under = root.AddComponent<UndergroundPresenter>(anims, "action", random.Source());
    under.Start();
    EXPECT_EQ(anims[0]->TimeScale(), 0.0f);
    EXPECT_EQ(anims[0]->CurrentAnimation(), "action");
    under.Update(0.1f);
    EXPECT_EQ(random.asked.at(0), (std::pair<int, int>{30, 119}));
    EXPECT_EQ(random.asked.at(1), (std::pair<int, int>{0, 1}));
    EXPECT_FLOAT_EQ(under.TimerDelay(), 45.0f);
    EXPECT_EQ(under.CurrentAlligator(), anims[1]);
    EXPECT_EQ(anims[1]->TimeScale(), 1.0f);
    EXPECT_EQ(anims[0]->TimeScale(), 0.0f);
    for (int i = 0; i < 100; ++i) anims[1]->Update(0.1f);  // the action has ended
    Advance(under, 44.8f);
    EXPECT_EQ(random.asked.size(), 2u);
    Advance(under, 0.3f);
    ASSERT_EQ(random.asked.size(), 4u);
    // Awake already: its action is queued once more.
    anims[1]->Update(0.01f);
    EXPECT_EQ(anims[1]->CurrentAnimation(), "action");
    // A track time under 1 s shows a fresh start, as the 10 s stepped above had run past the 7 s
    // action.
    EXPECT_LT(anims[1]->TrackTime(), 1.0f);
}

struct TapCase {
    float into;
    bool sounds;
};
// AlligatorTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AlligatorTap : public AlligatorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(AlligatorTap, GrumblesOnlyWhileAwake) {
    anims[0]->SetAnimation(0, "action", false);
    anims[0]->Update(GetParam().into);
    EXPECT_EQ(helpers[0]->OnTap(), GetParam().sounds);
    EXPECT_EQ(effects.played.size(), GetParam().sounds ? 1u : 0u);
}

// Both edges are covered: 1 s in and 1 s before the end of the 7 s action are still silent.
INSTANTIATE_TEST_SUITE_P(Moments, AlligatorTap,
                         ::testing::Values(TapCase{0.5f, false}, TapCase{1.0f, false}, TapCase{3.0f, true},
                                           TapCase{6.0f, false}, TapCase{7.0f, false}),
                         [](const auto& p) { return testing::NumberName(p.param.into) + "SecondsIn"; });

TEST_F(AlligatorTest, AFrozenAlligatorStaysSilentAndASoundDoesNotRestart) {
    anims[0]->SetAnimation(0, "action", false);
    anims[0]->SetTimeScale(0.0f);
    // At time scale 0 these 3 s leave the track at its start, so the later 3 s land at 3 s and not
    // at 6 s, which would be silent.
    anims[0]->Update(3.0f);
    EXPECT_FALSE(helpers[0]->OnTap());
    anims[0]->SetTimeScale(1.0f);
    anims[0]->Update(3.0f);
    EXPECT_TRUE(helpers[0]->OnTap());
    EXPECT_FALSE(helpers[0]->OnTap());
    // Only the helper's clock moves, so the action stays at 3 s and the finished sound alone
    // allows the next tap.
    helpers[0]->Update(AmbientSound::kDefaultSeconds);
    EXPECT_TRUE(helpers[0]->OnTap());
}

TEST(AnimalTest, MakesItsSoundUnlessAlreadyAtIt) {
    RecordingEffects effects;
    Node node{"Mole"};
    auto& animal = node.AddComponent<AnimalPresenter>(effects, Audio::minion_6);
    EXPECT_TRUE(animal.OnTap());
    EXPECT_FALSE(animal.OnTap());
    // The refused tap at half time must not extend the wait: the second half completes the
    // original duration.
    animal.Update(AmbientSound::kDefaultSeconds * 0.5f);
    EXPECT_FALSE(animal.OnTap());
    animal.Update(AmbientSound::kDefaultSeconds * 0.5f);
    EXPECT_TRUE(animal.OnTap());
    EXPECT_EQ(effects.played, (std::vector<Audio>{Audio::minion_6, Audio::minion_6}));
}

}  // namespace
}  // namespace rf
