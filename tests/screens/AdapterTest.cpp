/*
 * Checks the adapters that let screen code written against small interfaces drive real scene
 * nodes. Some tests make the same calls on an adapter and on its fake, then read the node to see
 * that the writes arrived. The fixture tests send pointer events into the scene in pixels or show
 * popups through the navigation, and need frames to pass between a request and the end of its
 * transition.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ScreenFakes.h"
#include "common/TestNames.h"
#include "engine/Scheduler.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "screens/HoldToRepeat.h"
#include "screens/NavigationSystem.h"
#include "screens/PopupPattern.h"
#include "screens/ProgressBarHelper.h"
#include "screens/adapters/ButtonHoldToRepeat.h"
#include "screens/adapters/CanvasGroupAlphaTarget.h"
#include "screens/adapters/NodeRectTarget.h"
#include "screens/adapters/NodeScreenRoot.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/adapters/TextLinkText.h"

namespace rf {
namespace {

// A 1125 × 1125 pixel screen: one pixel per canvas unit, canvas origin at
// the centre, y up; pixel (562.5, 562.5) is canvas (0, 0).
struct SceneFixture : ::testing::Test {
    Scene scene;
    Scheduler scheduler;
    test::RecordingEffects effects;
    NavigationSystem navigation{effects};

    void SetUp() override { scene.SetScreenSize(1125, 1125); }
    // Flips y, because pixels count downwards: canvas (0, 540) becomes pixel (562.5, 22.5), near
    // the top edge.
    static Vec2 Pixel(float canvasX, float canvasY) { return {562.5f + canvasX, 562.5f - canvasY}; }
    // No frame passes between press and release, so a transition started by the tap needs Frames
    // afterwards.
    void Tap(Vec2 pixel) {
        scene.PointerDown(0, pixel);
        scene.PointerUp(0, pixel);
    }
    // Moves the scheduler and then the scene by the same 1/60 s, so 9 frames are 0.15 s for both.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scheduler.Advance(1.0 / 60.0);
            scene.Update(1.0f / 60.0f);
        }
    }
};

// The same moves on a fake canvas group and on the scene's, through the
// adapter, leave the same values (the scene's also clamps).
TEST(CanvasGroupAdapter, ReadsAndWritesLikeTheFake) {
    Node node("Popup");
    CanvasGroup& group = node.AddComponent<CanvasGroup>();
    CanvasGroupAlphaTarget adapter(group);
    ValueAlphaTarget fake;
    // The casts give both pointers the one type that a braced list in a range-for needs.
    for (IAlphaTarget* target : {static_cast<IAlphaTarget*>(&adapter), static_cast<IAlphaTarget*>(&fake)}) {
        target->SetAlpha(0.25f);
        target->SetBlocksRaycasts(true);
        EXPECT_FLOAT_EQ(target->Alpha(), 0.25f);
        EXPECT_TRUE(target->BlocksRaycasts());
        target->SetBlocksRaycasts(false);
        EXPECT_FALSE(target->BlocksRaycasts());
    }
    // Reads the component directly: a value the adapter merely kept to itself would pass the loop
    // but fail here.
    EXPECT_FLOAT_EQ(group.Alpha(), 0.25f);
    adapter.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(adapter.Alpha(), 1.0f);
}

TEST_F(SceneFixture, TapsPassThroughAGroupTheAdapterStopsFromBlocking) {
    Node& popup = scene.Canvas().CreateChild("Popup");
    popup.SetSize({400, 400});
    popup.SetRaycastTarget(true);
    CanvasGroupAlphaTarget adapter(popup.AddComponent<CanvasGroup>());
    // This hit gives the null below its meaning, since a node that never took raycasts would give
    // null too.
    EXPECT_EQ(scene.HitTest(Pixel(0, 0)), &popup);
    adapter.SetBlocksRaycasts(false);
    EXPECT_EQ(scene.HitTest(Pixel(0, 0)), nullptr);
}

TEST(NodeScreenRootAdapter, NamesGroupAndPanelComeFromTheNode) {
    Node parent("Canvas");
    Node& root = parent.CreateChild("WelcomeBackPopup");
    // A second child gives root somewhere to move: SetAsLastSibling takes it from index 0 to 1,
    // and other from 1 to 0.
    Node& other = parent.CreateChild("Other");
    NodeScreenRoot screen(root);
    EXPECT_EQ(screen.Name(), "WelcomeBackPopup");
    // A group is added when the node has none, and it is the node's own.
    ASSERT_NE(root.GetComponent<CanvasGroup>(), nullptr);
    screen.CanvasGroup().SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(root.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    // No children: no panel, like a fake overlay.
    EXPECT_EQ(screen.Panel(), nullptr);
    Node& panel = root.CreateChild("Panel");
    Node& second = root.CreateChild("Second");
    ASSERT_NE(screen.Panel(), nullptr);
    screen.Panel()->SetScale(0.1f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.1f);
    EXPECT_FLOAT_EQ(panel.LocalScale().y, 0.1f);
    // The first child as it is now.
    second.SetAsFirstSibling();
    // The first child is looked up again on this call, so 0.5 goes to second while panel keeps its
    // 0.1.
    screen.Panel()->SetScale(0.5f);
    EXPECT_FLOAT_EQ(second.LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.1f);

    EXPECT_EQ(root.SiblingIndex(), 0);
    screen.SetAsLastSibling();
    EXPECT_EQ(root.SiblingIndex(), 1);
    EXPECT_EQ(other.SiblingIndex(), 0);
}

TEST(NodeScreenRootAdapter, KeepsAGroupTheNodeAlreadyHas) {
    Node root("Overlay");
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    NodeScreenRoot screen(root);
    screen.CanvasGroup().SetBlocksRaycasts(false);
    EXPECT_FALSE(group.BlocksRaycasts());
    EXPECT_EQ(root.ComponentCount(), 1u);
}

TEST(NodeRectAdapter, DrivesTheNodesRectangleLikeTheFake) {
    Node node("Fill");
    // Matches the fake's starting 100 by 20, so that the height of 20 holds for both targets in
    // the loop.
    node.SetSize({100, 20});
    NodeRectTarget rect(node);
    test::FakeRect fake;
    for (IRectTarget* target : {static_cast<IRectTarget*>(&rect), static_cast<IRectTarget*>(&fake)}) {
        target->SetWidth(60);
        target->SetLocalPosition(-5, 7, 2);
        target->SetScale(0.5f);
        EXPECT_FLOAT_EQ(target->Width(), 60);
        EXPECT_FLOAT_EQ(target->Height(), 20);
        EXPECT_FLOAT_EQ(target->LocalX(), -5);
        EXPECT_FLOAT_EQ(target->LocalY(), 7);
    }
    EXPECT_FLOAT_EQ(node.LocalPosition().z, 2);
    EXPECT_FLOAT_EQ(node.LocalScale().y, 0.5f);

    // A widget written against the interface runs on the node.
    node.SetSize({100, 20});
    // The full width is 100, so a progress of 0.4 becomes 40 at the Update that follows it.
    ProgressBarHelper bar(rect, 0.0f, true, 100.0f);
    bar.Update();
    bar.Progress(0.4f);
    bar.Update();
    EXPECT_FLOAT_EQ(node.Size().x, 40.0f);
    EXPECT_FLOAT_EQ(node.Size().y, 20.0f);
}

TEST(TextLinkAdapter, ShowsTheTextsLinks) {
    Node node("Terms");
    Text& text = node.AddComponent<Text>(R"(Read the <link="privacy">Privacy</link> and <link="terms">Terms</link>)");
    text.SetColor({10, 20, 30, 255});
    TextLinkText links(text);
    ASSERT_EQ(links.LinkCount(), 2);
    EXPECT_EQ(links.LinkId(0), "privacy");
    EXPECT_EQ(links.LinkId(1), "terms");
    EXPECT_EQ(links.TextColor().b, 30);
    // Not drawn yet: nothing to find under a point.
    EXPECT_EQ(links.FindLinkAt({1, 1}), -1);
    links.SetLinkColor(1, {0, 0, 255, 255});
    text.ResetLinkColors();
    EXPECT_EQ(text.DisplayText(), "Read the Privacy and Terms");
}

TEST_F(SceneFixture, AButtonsPressesDriveHoldToRepeat) {
    Node& node = scene.Canvas().CreateChild("Plus");
    node.SetSize({200, 200});
    Button& button = node.AddComponent<Button>();
    int repeats = 0;
    HoldToRepeat repeat(
        scheduler, [&] { ++repeats; }, 0.1f, 0.5f);
    {
        // The inner scope ends the binding while button and repeat live on, so the last part
        // presses a button that is no longer bound.
        ButtonHoldToRepeat binding(button, repeat);
        scene.PointerDown(0, Pixel(0, 0));
        Frames(120);  // two seconds held
        EXPECT_GT(repeats, 10);
        scene.PointerUp(0, Pixel(0, 0));
        const int held = repeats;
        Frames(60);
        EXPECT_EQ(repeats, held);
    }
    // The binding is gone: presses no longer reach it.
    scene.PointerDown(0, Pixel(0, 0));
    const int before = repeats;
    Frames(120);
    EXPECT_EQ(repeats, before);
}

// The navigation over scene nodes behaves as over the fakes: the show fades
// the root's group in and grows the panel, the close hides and pops it.
TEST_F(SceneFixture, TheNavigationShowsAndClosesANodePopup) {
    ScenePopupShell shell(scene.Canvas(), "ShopPopup", scheduler);
    shell.SetCanvasSize({1125, 1125});
    const CanvasGroup& group = *shell.Root().GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.BlocksRaycasts());

    navigation.Show(shell.Screen());
    // Checked before any frame: Show itself puts the panel at a tenth of its size, and the
    // scheduler grows it from there.
    EXPECT_FLOAT_EQ(shell.Panel().LocalScale().x, 0.1f);
    Frames(9);  // 0.15 s
    // The two bounds catch the fade under way at 0.15 s; after 19 frames, about 0.32 s, it has to
    // be complete.
    EXPECT_GT(group.Alpha(), 0.5f);
    EXPECT_LT(group.Alpha(), 1.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.BlocksRaycasts());
    EXPECT_FLOAT_EQ(shell.Panel().LocalScale().x, 1.0f);
    EXPECT_EQ(navigation.Top(), &shell.Screen());

    navigation.Close(shell.Screen());
    // The list is compared whole and before any frame, so Show played nothing and the closing
    // sound comes with the request, not at the end of the fade.
    EXPECT_EQ(effects.played, std::vector<Audio>{Audio::popup_closed});
    Frames(20);
    EXPECT_EQ(navigation.GetStackCount(), 0);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.BlocksRaycasts());
}

struct ShellTap {
    const char* name;
    Vec2 canvasPoint;  // where the tap lands
    // When set, the test ignores canvasPoint and aims at the control's own position, so that row
    // leaves the point empty.
    bool onCloseControl;
    bool closes;
};

std::ostream& operator<<(std::ostream& os, const ShellTap& c) {
    return os << c.name;
}

// WithParamInterface adds the parameter without the second ::testing::Test base that TestWithParam
// would bring in beside the fixture's.
class ScenePopupShellTaps : public SceneFixture, public ::testing::WithParamInterface<ShellTap> {};

TEST_P(ScenePopupShellTaps, OnlyTheBackdropAndTheCloseControlClose) {
    ScenePopupShell shell(scene.Canvas(), "InfoPopup", scheduler);
    shell.SetCanvasSize({1125, 1125});
    navigation.Show(shell.Screen());
    Frames(20);
    ASSERT_EQ(navigation.GetStackCount(), 1);
    // The panel sits at the canvas's centre at full size once shown.
    const Vec3 close = shell.CloseControl().LocalPosition();
    // The control's local position can serve as a canvas point because the panel is centred at
    // scale 1; while the panel still grows, the control is elsewhere.
    const Vec2 at = GetParam().onCloseControl ? Vec2{close.x, close.y} : GetParam().canvasPoint;
    Tap(Pixel(at.x, at.y));
    Frames(20);
    EXPECT_EQ(navigation.GetStackCount(), GetParam().closes ? 0 : 1);
}

// The canvas reaches 562.5 units from its centre each way, so both backdrop points lie inside it
// but beyond the panel, one above and one to the right.
INSTANTIATE_TEST_SUITE_P(Taps, ScenePopupShellTaps,
                         ::testing::Values(ShellTap{"backdrop", {0, 540}, false, true},
                                           ShellTap{"backdrop beside the panel", {530, 0}, false, true},
                                           ShellTap{"panel", {0, 0}, false, false},
                                           ShellTap{"title bar", {-200, 420}, false, false},
                                           ShellTap{"close control", {}, true, true}),
                         testing::ByName{});

TEST_F(SceneFixture, AHiddenShellLetsTapsThrough) {
    Node& behind = scene.Canvas().CreateChild("Behind");
    behind.SetSize({1125, 1125});
    behind.SetRaycastTarget(true);
    // Keeps the node beneath the shell created next, which is never shown, so the hit test reaches
    // it only through the hidden shell.
    behind.SetAsFirstSibling();
    ScenePopupShell shell(scene.Canvas(), "InfoPopup", scheduler);
    shell.SetCanvasSize({1125, 1125});
    EXPECT_EQ(scene.HitTest(Pixel(0, 0)), &behind);
}

}  // namespace
}  // namespace rf
