/*
 * Drives the popup navigation frame by frame and checks its stack, its sounds and the guard that
 * refuses a show while a popup is animating. Show fills the popup at once, pushes it and starts
 * the fade, and the guard is held until the transition ends. Close plays its sound at once and
 * pops after the fade, while a forced close does both the hiding and the popping immediately. Two
 * fake popups share one scheduler with the navigation, so the tests step through a 0.3 s
 * transition and look at the state before and after its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "screens/NavigationSystem.h"
#include "screens/PopupHideTransition.h"
#include "screens/PopupShowTransition.h"
#include "screens/ScreenFakes.h"

namespace rf {
namespace {

using test::FakeRoot;
using test::RecordingEffects;

// A popup with its root, the fade-and-scale transitions and a record of what
// its callbacks saw.
struct TestPopup {
    // Without transitions both animation pointers stay unset, which makes the popup appear and
    // vanish within the call.
    TestPopup(Scheduler& scheduler, std::string name, bool transitions = true)
        : root(std::move(name)), screen(std::make_unique<ScreenPresenter>(root, scheduler)) {
        if (transitions) {
            screen->OnShowTransitionAnimation = std::make_unique<PopupShowTransition>(root, scheduler);
            screen->OnHideTransitionAnimation = std::make_unique<PopupHideTransition>(root, scheduler);
        }
        screen->OnShowCallback = [this](const std::any& data) {
            // A show without data is recorded as -1, so it still counts as a show and can be told
            // from the numbers the tests send.
            shows.push_back(data.has_value() ? std::any_cast<int>(data) : -1);
            alphaWhenFilled = root.group.alpha;
        };
        screen->OnHideCallback = [this] { ++hides; };
    }
    // A popup in the middle of a fade is neither Hidden nor Shown. Both ask for the exact end
    // value of the alpha as well as the right blocking flag, so they also check that a transition
    // finished properly.
    bool Hidden() const { return root.group.alpha == 0.0f && !root.group.blocks; }
    bool Shown() const { return root.group.alpha == 1.0f && root.group.blocks; }

    FakeRoot root;
    std::unique_ptr<ScreenPresenter> screen;
    std::vector<int> shows;
    // No fade produces -1, so the value means that the callback has not run.
    float alphaWhenFilled = -1.0f;
    int hides = 0;
};

class NavigationSystemTest : public ::testing::Test {
protected:
    void Wait(double seconds) {
        // 60 frames a second, as the game runs.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            scheduler.Advance(1.0 / 60.0);
        }
    }
    int CloseSounds() const {
        return static_cast<int>(std::count(effects.played.begin(), effects.played.end(), Audio::popup_closed));
    }

    Scheduler scheduler;
    RecordingEffects effects;
    NavigationSystem nav{effects};
    TestPopup a{scheduler, "UpgradePopup"};
    TestPopup b{scheduler, "InfoPopup"};
};

// Follows one show from the request to the end of the fade. Data, position and stack entry are
// there at once, but the popup takes no taps until it is fully visible.
TEST_F(NavigationSystemTest, ShowFillsThePopupOnceThenFadesItInAndPushesIt) {
    nav.Show(*a.screen, std::any(7), true);

    EXPECT_EQ(a.shows, std::vector<int>{7});
    EXPECT_FLOAT_EQ(a.alphaWhenFilled, 0.0f);  // filled before the fade starts
    EXPECT_TRUE(a.screen->isOnPosition);
    EXPECT_EQ(nav.GetStackCount(), 1);
    EXPECT_EQ(nav.Top(), a.screen.get());
    EXPECT_TRUE(nav.IsPopupAnimating());
    EXPECT_TRUE(nav.CheckAnimationPlaying());
    EXPECT_FALSE(a.root.group.blocks);

    Wait(0.3);
    EXPECT_TRUE(a.Shown());
    EXPECT_FALSE(nav.IsPopupAnimating());
    EXPECT_FALSE(nav.CheckAnimationPlaying());
    // The end of the fade must not fill the popup a second time.
    EXPECT_EQ(a.shows.size(), 1u);
    EXPECT_TRUE(effects.played.empty());
}

// Waits between the two shows, since the second would otherwise be dropped and never reach the
// front.
TEST_F(NavigationSystemTest, BringsToFrontOnlyWhenAsked) {
    nav.Show(*a.screen, {}, false);
    EXPECT_EQ(a.root.toFront, 0);
    Wait(0.3);
    nav.Show(*b.screen, {}, true);
    EXPECT_GT(b.root.toFront, 0);
}

// The second of two requests in one frame is dropped, not queued, whichever
// popup it names; requests are accepted again once the first fade has ended.
class SecondShowTest : public NavigationSystemTest, public ::testing::WithParamInterface<bool> {};

// The guard belongs to the navigation and not to a popup, so the outcome is the same for both
// parameters: true asks for the same popup again, false for the other one.
TEST_P(SecondShowTest, SecondRequestInTheSameFrameIsDropped) {
    TestPopup& second = GetParam() ? a : b;
    nav.Show(*a.screen, std::any(1), true);
    nav.Show(*second.screen, std::any(2), true);

    EXPECT_EQ(a.shows, std::vector<int>{1});
    EXPECT_EQ(nav.GetStackCount(), 1);
    if (&second != &a) {
        EXPECT_TRUE(second.shows.empty());
        EXPECT_FALSE(second.screen->isOnPosition);
    }

    Wait(0.25);
    // Only 15 of the 18 frames have run, so this request is dropped too. The one made three frames
    // later gets through.
    nav.Show(*second.screen, std::any(3), true);
    EXPECT_EQ(nav.GetStackCount(), 1);

    Wait(0.05);
    EXPECT_FALSE(nav.IsPopupAnimating());
    nav.Show(*second.screen, std::any(4), true);
    EXPECT_EQ(second.shows.back(), 4);
}

INSTANTIATE_TEST_SUITE_P(SameOrOtherPopup, SecondShowTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "SamePopup" : "OtherPopup"; });

// A repeated show of the top popup runs the callback and the fade again but adds no second entry,
// so a single close is enough to take it off the stack.
TEST_F(NavigationSystemTest, ShowingThePopupOnTopAgainRefillsItButKeepsTheStack) {
    nav.Show(*a.screen, std::any(1), true);
    Wait(0.3);
    nav.Show(*a.screen, std::any(2), true);
    EXPECT_EQ(a.shows, (std::vector<int>{1, 2}));
    EXPECT_TRUE(nav.IsPopupAnimating());
    EXPECT_EQ(nav.GetStackCount(), 1);
    Wait(0.3);
    EXPECT_TRUE(a.Shown());
}

TEST_F(NavigationSystemTest, PopupsStackAndTheirCloseActionsCloseThemselves) {
    nav.Show(*a.screen, {}, true);
    Wait(0.3);
    nav.Show(*b.screen, {}, true);
    Wait(0.3);
    EXPECT_EQ(nav.GetStackCount(), 2);
    EXPECT_EQ(nav.Top(), b.screen.get());

    // The popup asks for its own close, without the test naming it to the navigation. Closing from
    // the top down brings the earlier popup back to the top.
    b.screen->RequestClose();
    Wait(0.3);
    EXPECT_TRUE(b.Hidden());
    EXPECT_EQ(nav.Top(), a.screen.get());

    a.screen->RequestClose();
    Wait(0.3);
    EXPECT_TRUE(a.Hidden());
    EXPECT_EQ(nav.GetStackCount(), 0);
}

// The sound answers the request, while the pop and the hide callback belong to the end of the
// fade. At 0.25 s the popup is still partly visible and on the stack; at 0.3 s it is gone and the
// sound has not been repeated.
TEST_F(NavigationSystemTest, CloseSoundPlaysAtOnceAndThePopupIsPoppedAfterTheFade) {
    nav.Show(*a.screen, {}, true);
    Wait(0.3);

    nav.Close(*a.screen);
    EXPECT_EQ(CloseSounds(), 1);
    EXPECT_TRUE(nav.IsPopupAnimating());
    EXPECT_EQ(nav.GetStackCount(), 1);
    EXPECT_EQ(a.hides, 0);

    Wait(0.25);
    EXPECT_EQ(nav.GetStackCount(), 1);
    EXPECT_GT(a.root.group.alpha, 0.0f);

    Wait(0.05);
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_EQ(a.hides, 1);
    EXPECT_TRUE(a.Hidden());
    EXPECT_FALSE(a.screen->isOnPosition);
    EXPECT_FALSE(nav.IsPopupAnimating());
    EXPECT_EQ(CloseSounds(), 1);
}

// A close holds the same guard as a show, so the request made right after it is lost and has to be
// made again once the fade is over.
TEST_F(NavigationSystemTest, NoShowIsAcceptedWhileAPopupCloses) {
    nav.Show(*a.screen, {}, true);
    Wait(0.3);
    nav.Close(*a.screen);
    nav.Show(*b.screen, std::any(1), true);
    EXPECT_TRUE(b.shows.empty());
    Wait(0.3);
    nav.Show(*b.screen, std::any(2), true);
    EXPECT_EQ(b.shows, std::vector<int>{2});
}

// A close is accepted during a show, unlike a second show. The show runs from 0 to 0.3 s and the
// hide from 0.1 to 0.4 s, so they overlap, and the hide must have the last word on the alpha.
TEST_F(NavigationSystemTest, CloseDuringTheShowFadesOutAndEndsHiddenAndPopped) {
    nav.Show(*a.screen, {}, true);
    Wait(0.1);
    a.screen->RequestClose();
    EXPECT_EQ(CloseSounds(), 1);

    Wait(0.2);  // the show has ended, the hide has not
    EXPECT_EQ(nav.GetStackCount(), 1);
    Wait(0.1);
    EXPECT_TRUE(a.Hidden());
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_EQ(a.hides, 1);
    EXPECT_FALSE(nav.CheckAnimationPlaying());
}

// Popping would remove the wrong popup here, so the stack is left alone when the closed popup is
// not on top. The hidden one keeps its entry below.
TEST_F(NavigationSystemTest, ClosingAPopupBelowTheTopHidesItButKeepsTheStack) {
    nav.Show(*a.screen, {}, true);
    Wait(0.3);
    nav.Show(*b.screen, {}, true);
    Wait(0.3);
    nav.Close(*a.screen);
    Wait(0.3);
    EXPECT_TRUE(a.Hidden());
    EXPECT_EQ(nav.GetStackCount(), 2);
    EXPECT_EQ(nav.Top(), b.screen.get());
}

TEST_F(NavigationSystemTest, ForceCloseHidesTheTopAtOnceWithoutSound) {
    nav.Show(*a.screen, {}, true);
    Wait(0.3);
    nav.Show(*b.screen, {}, true);
    Wait(0.3);

    nav.ForceCloseCurrentScreen();
    // No wait comes before these checks, because a forced close skips the hide transition. The
    // hide callback still runs once, and the popup underneath stays on the stack.
    EXPECT_TRUE(b.Hidden());
    EXPECT_EQ(b.hides, 1);
    EXPECT_EQ(nav.GetStackCount(), 1);
    EXPECT_TRUE(effects.played.empty());
    EXPECT_FALSE(nav.IsPopupAnimating());
}

TEST_F(NavigationSystemTest, ForceCloseOnAnEmptyStackDoesNothing) {
    nav.ForceCloseCurrentScreen();
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_TRUE(effects.played.empty());
}

// The popup leaves the stack at 0.1 s, but its show transition is still running and goes on
// holding the guard until 0.3 s. Code that opens another popup straight after such a close will
// have its request dropped.
TEST_F(NavigationSystemTest, ForceCloseDuringAShowLeavesTheGuardToTheTransition) {
    nav.Show(*a.screen, {}, true);
    Wait(0.1);
    nav.ForceCloseCurrentScreen();
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_EQ(a.hides, 1);
    EXPECT_TRUE(nav.IsPopupAnimating());
    Wait(0.2);
    EXPECT_FALSE(nav.IsPopupAnimating());
}

// With nothing to wait for, show and close each finish within the call and leave the guard free.
// The close sound is played all the same.
TEST_F(NavigationSystemTest, WithoutTransitionsAPopupIsVisibleAtOnceAndNothingAnimates) {
    TestPopup plain(scheduler, "Plain", false);
    nav.Show(*plain.screen, std::any(5), true);
    EXPECT_EQ(plain.shows, std::vector<int>{5});
    EXPECT_TRUE(plain.Shown());
    EXPECT_FALSE(nav.IsPopupAnimating());
    EXPECT_EQ(nav.GetStackCount(), 1);

    nav.Close(*plain.screen);
    EXPECT_TRUE(plain.Hidden());
    EXPECT_EQ(nav.GetStackCount(), 0);
    EXPECT_EQ(CloseSounds(), 1);
}

// The data is delivered at once even though the popup is not ready, so it can start preparing
// itself from it. The guard is held for the whole wait, so a popup that never becomes ready keeps
// other shows out.
TEST_F(NavigationSystemTest, ShowWaitsUntilThePopupIsReady) {
    a.screen->ReadyToShow = false;
    nav.Show(*a.screen, std::any(1), true);
    EXPECT_EQ(a.shows, std::vector<int>{1});
    Wait(1.0);
    EXPECT_FLOAT_EQ(a.root.group.alpha, 0.0f);
    EXPECT_TRUE(nav.IsPopupAnimating());

    a.screen->ReadyToShow = true;
    Wait(0.3 + 1.0 / 60.0);  // one frame to notice, then the fade
    EXPECT_TRUE(a.Shown());
    EXPECT_FALSE(nav.IsPopupAnimating());
}

TEST_F(NavigationSystemTest, APopupDestroyedMidTransitionDoesNotBlockLaterShows) {
    auto gone = std::make_unique<TestPopup>(scheduler, "Gone");
    nav.Show(*gone->screen, {}, true);
    Wait(0.1);
    gone.reset();  // its scene was left

    // The entry of a destroyed popup reads as no popup at all, not as a pointer to the old screen.
    EXPECT_EQ(nav.Top(), nullptr);
    nav.ForceCloseCurrentScreen();  // the stale entry is not touched
    // Made without a wait, though the lost fade had run for only 0.1 s. The guard must therefore
    // have been released when the popup was destroyed.
    nav.Show(*a.screen, std::any(1), true);
    EXPECT_EQ(a.shows, std::vector<int>{1});
    EXPECT_EQ(nav.Top(), a.screen.get());
}

// The overlay is passed as a bare root, with no presenter or transitions, so both switches take
// effect within the call. Blocking goes on and off with the alpha, so a hidden overlay does not
// catch taps.
TEST_F(NavigationSystemTest, OverlayShowsInFrontAndHides) {
    FakeRoot overlay("Overlay", false);
    nav.EnableOverlay(true, overlay);
    EXPECT_FLOAT_EQ(overlay.group.alpha, 1.0f);
    EXPECT_TRUE(overlay.group.blocks);
    EXPECT_EQ(overlay.toFront, 1);
    nav.EnableOverlay(false, overlay);
    EXPECT_FLOAT_EQ(overlay.group.alpha, 0.0f);
    EXPECT_FALSE(overlay.group.blocks);
}

}  // namespace
}  // namespace rf
