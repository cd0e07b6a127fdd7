/*
 * Exercises popup behaviour through a real NavigationSystem and ScreenPresenter, with fakes
 * standing in for the view and the sound player. One fixture owns the scheduler, effects,
 * navigation, root and screen, and the tests attach either a PopupPattern or a PopupPresenter to
 * that same screen. Time passes only through scheduler.Advance, so a test shows the screen,
 * advances 0.3 seconds to finish the transition, acts, and then reads the stack count, the
 * recorded sounds and the group's alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "screens/NavigationSystem.h"
#include "screens/PopupPattern.h"
#include "screens/PopupPresenter.h"
#include "screens/ScreenFakes.h"

namespace rf {
namespace {

using test::FakeRoot;
using test::RecordingEffects;

class PopupFixture : public ::testing::Test {
protected:
    // Drops whatever was played while opening, so later sound checks see only what the test itself
    // caused. A failing ASSERT_EQ returns from this helper alone; the calling test body carries
    // on.
    void OpenAndSettle() {
        nav.Show(screen, {}, true);
        scheduler.Advance(0.3);
        ASSERT_EQ(nav.Top(), &screen);
        effects.played.clear();
    }

    // Order matters: members are built top down and destroyed bottom up, and nav and screen are
    // constructed from the objects above them.
    Scheduler scheduler;
    RecordingEffects effects;
    NavigationSystem nav{effects};
    FakeRoot root{"GenericPopup"};
    ScreenPresenter screen{root, scheduler};
};

class PopupPatternTest : public PopupFixture {
protected:
    PopupPattern pattern{screen, scheduler};
};

TEST_F(PopupPatternTest, InstallsTheFadeAndScaleTransitions) {
    nav.Show(screen, {}, true);
    // No time has passed yet, so the small start scale must be applied by Show itself, not by the
    // first frame.
    EXPECT_FLOAT_EQ(root.panel.scale, 0.1f);
    EXPECT_TRUE(nav.IsPopupAnimating());
    scheduler.Advance(0.3);
    EXPECT_FLOAT_EQ(root.group.alpha, 1.0f);
}

struct TapCase {
    const char* name;
    bool overRoot;
    bool closes;
};

// Lets gtest print the case's name when a parameterised check fails.
std::ostream& operator<<(std::ostream& os, const TapCase& c) {
    return os << c.name;
}

class BackdropTapTest : public PopupPatternTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BackdropTapTest, OnlyATapOnTheBackdropCloses) {
    OpenAndSettle();
    pattern.OnTapReleased(GetParam().overRoot);
    scheduler.Advance(0.3);
    // OnBackdrop leaves 0 screens, one sound and alpha 0; OnPanel leaves 1 screen, no sound and
    // alpha 1.
    EXPECT_EQ(nav.GetStackCount(), GetParam().closes ? 0 : 1);
    EXPECT_EQ(effects.played.size(), GetParam().closes ? 1u : 0u);
    EXPECT_FLOAT_EQ(root.group.alpha, GetParam().closes ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Taps, BackdropTapTest,
                         ::testing::Values(TapCase{"OnBackdrop", true, true}, TapCase{"OnPanel", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PopupPatternTest, CancelClosesWithTheCloseSound) {
    OpenAndSettle();
    pattern.OnCancel();
    // Checked before time advances: the sound belongs to the start of the close, while the stack
    // count is read after the hide has run.
    EXPECT_EQ(effects.played, std::vector<Audio>{Audio::popup_closed});
    scheduler.Advance(0.3);
    EXPECT_EQ(nav.GetStackCount(), 0);
}

// The pattern exists but its screen was never shown, so both close requests must be ignored
// without a sound.
TEST_F(PopupPatternTest, CancelBeforeTheFirstShowDoesNothing) {
    pattern.OnCancel();
    pattern.OnTapReleased(true);
    EXPECT_TRUE(effects.played.empty());
}

// --- the generic popup ---

struct TypeCase {
    const char* name;
    PopupType type;
    bool closesBeforeAction;
};

std::ostream& operator<<(std::ostream& os, const TypeCase& c) {
    return os << c.name;
}

class PopupPresenterTest : public PopupFixture, public ::testing::WithParamInterface<TypeCase> {
protected:
    PopupPresenter popup{screen, scheduler, nav};
};

TEST_P(PopupPresenterTest, ConfiguresTextsAndTheButton) {
    const auto& c = GetParam();
    OpenAndSettle();
    // Starts at -1 so that an action that never ran cannot be mistaken for one that saw 0 or 1
    // screens.
    int stackWhenRun = -1;
    popup.Configure(
        c.type, [&] { stackWhenRun = nav.GetStackCount(); }, "No connection", "Try again later", "Retry");
    EXPECT_EQ(popup.title(), "No connection");
    EXPECT_EQ(popup.subtitle(), "Try again later");
    EXPECT_TRUE(popup.subtitleVisible());
    EXPECT_EQ(popup.ctaButtonText(), "Retry");
    EXPECT_FALSE(popup.logoVisible());

    popup.OnCtaClicked();
    // The scheduler is not advanced after the click. For the closing types the screen must
    // therefore be off the stack and fully faded before the action runs, without waiting for the
    // hide transition.
    EXPECT_EQ(stackWhenRun, c.closesBeforeAction ? 0 : 1);
    EXPECT_FLOAT_EQ(root.group.alpha, c.closesBeforeAction ? 0.0f : 1.0f);
    EXPECT_TRUE(effects.played.empty());  // a force-close is silent
}

// Both configurations use equal texts, so only the action differs. If listeners piled up, first
// would become 1 as well.
TEST_P(PopupPresenterTest, ANewConfigurationReplacesTheButtonsListener) {
    int first = 0;
    int second = 0;
    popup.Configure(
        GetParam().type, [&] { ++first; }, "A", "B", "C");
    popup.Configure(
        GetParam().type, [&] { ++second; }, "A", "B", "C");
    popup.OnCtaClicked();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, PopupPresenterTest,
                         ::testing::Values(TypeCase{"Upgrade", PopupType::UpgradePopup, true},
                                           TypeCase{"Info", PopupType::InfoPopup, true},
                                           TypeCase{"NoInternet", PopupType::NoInternetPopup, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PopupFixture, NamedConfigurationsMatchTheirTypes) {
    PopupPresenter popup(screen, scheduler, nav);
    OpenAndSettle();
    bool ran = false;
    popup.ConfigureNoInternetPopup([&] { ran = true; }, "t", "s", "b");
    popup.OnCtaClicked();
    EXPECT_TRUE(ran);
    EXPECT_EQ(nav.GetStackCount(), 1);
    // A null action is accepted: the click still closes the popup. Reconfiguring the open popup
    // also switches its close behaviour, since the same click left it open just before.
    popup.ConfigureUpgradePopup(nullptr, "t", "s", "b");
    popup.OnCtaClicked();
    EXPECT_EQ(nav.GetStackCount(), 0);
}

}  // namespace
}  // namespace rf
