#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/TestNames.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "quests/tutorial/TutorScreenController.h"
#include "world/WorldTapTarget.h"

namespace rf {
namespace {

// A canvas with two buttons and a world object under the tutorial overlay.
struct TutorScreen : ::testing::Test {
    TutorScreen() {
        scene.SetScreenSize(450, 975);
        tutor.SetCanvasSize({Scene::kReferenceWidth, scene.CanvasHeight()});
        target = &MakeButton("Target", {-250.0f, 300.0f}, "target");
        other = &MakeButton("Other", {250.0f, 300.0f}, "other");
        world = &scene.World().CreateChild("Crate");
        world->SetSize({2.0f, 2.0f});
        world->SetRaycastTarget(true);
        world->AddComponent<WorldTapTarget>([this] { log.push_back("crate"); });
        // The overlay was made first; put it back on top as a highlight does.
        tutor.Overlay().SetAsLastSibling();
    }

    Node& MakeButton(const std::string& name, Vec2 at, std::string label) {
        Node& n = scene.Canvas().CreateChild(name);
        n.SetLocalPosition(at.x, at.y);
        n.SetSize({200.0f, 120.0f});
        n.AddComponent<Button>().AddListener([this, label] { log.push_back(label); });
        return n;
    }
    Vec2 ScreenOf(const Node& n) { return scene.NodeToScreen(n).Apply({0, 0}); }
    void Press(Vec2 at) {
        scene.PointerDown(0, at);
        scene.PointerUp(0, at);
    }
    void Highlight(Node& on) {
        tutor.ShowAreaHighlight("", {on.LocalPosition().x, on.LocalPosition().y + 150.0f, 0.0f}, ArrowPosition::top,
                                {&on}, [this] { log.push_back("reaction"); });
    }

    Scene scene;
    TutorScreenController tutor{scene, scene.Canvas()};
    Node* target = nullptr;
    Node* other = nullptr;
    Node* world = nullptr;
    std::vector<std::string> log;
};

TEST_F(TutorScreen, OnlyTheHighlightedTargetReactsAndItsReactionComesFirst) {
    Highlight(*target);
    Press(ScreenOf(*other));
    Press({5.0f, 5.0f});
    Press(ScreenOf(*world));
    EXPECT_TRUE(log.empty()) << "a tap beside the target must do nothing";
    EXPECT_TRUE(tutor.IsShown());

    Press(ScreenOf(*target));
    // The forwarded click must not count as a second highlight tap.
    EXPECT_EQ(log, (std::vector<std::string>{"reaction", "target"}));
}

TEST_F(TutorScreen, AWorldTargetIsTappedThroughTheOverlay) {
    Highlight(*world);
    Press(ScreenOf(*world));
    EXPECT_EQ(log, (std::vector<std::string>{"reaction", "crate"}));
}

// A highlight that only points lets every tap through; its world target's
// own tap runs the reaction first, once. Closed untapped, it leaves the
// target's tap as it was; the next highlight blocks again.
TEST_F(TutorScreen, APointingHighlightLetsTapsThroughAndReactsFirstOnItsWorldTarget) {
    WorldTapTarget& crate = *world->GetComponent<WorldTapTarget>();
    Highlight(*world);
    tutor.SetBlocksTaps(false);
    Press(ScreenOf(*other));
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    // As the main scene taps a world object.
    crate.Tap();
    crate.Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"other", "reaction", "crate", "crate"}));
    EXPECT_EQ(tutor.HeldBackTaps(), 0);

    log.clear();
    Highlight(*world);
    tutor.SetBlocksTaps(false);
    tutor.Close();
    crate.Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"crate"}));

    log.clear();
    Highlight(*target);
    Press(ScreenOf(*other));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tutor.HeldBackTaps(), 1);
    EXPECT_EQ(tutor.UnansweredTaps(), 0) << "the arrow answers";
}

TEST_F(TutorScreen, HardPhaseKeepsANearlyClearOverlayThatBlocksEveryTap) {
    tutor.SetIsHardTutorial(true);
    Highlight(*target);
    Press(ScreenOf(*target));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(tutor.IsShown());
    EXPECT_NEAR(tutor.OverlayAlpha(), TutorScreenController::kIdleAlpha, 1.0 / 255.0);
    EXPECT_FALSE(tutor.Arrow().Root().ActiveSelf());
    // Between highlights nothing reacts, the target included.
    Press(ScreenOf(*target));
    Press(ScreenOf(*other));
    EXPECT_EQ(log.size(), 2u);

    // Leaving the hard phase takes the overlay down; the screen works again.
    tutor.SetIsHardTutorial(false);
    EXPECT_FALSE(tutor.IsShown());
    Press(ScreenOf(*other));
    EXPECT_EQ(log.back(), "other");
}

TEST_F(TutorScreen, OutsideTheHardPhaseAClosedHighlightLeavesNoOverlay) {
    Highlight(*target);
    Press(ScreenOf(*target));
    EXPECT_FALSE(tutor.IsShown());
    Press(ScreenOf(*other));
    EXPECT_EQ(log, (std::vector<std::string>{"reaction", "target", "other"}));
}

TEST_F(TutorScreen, BlockingOverlayIgnoresTapsAndAMessageClosesOnAnyTap) {
    tutor.ShowBlockingOverlay();
    Press(ScreenOf(*target));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tutor.IsShown());

    tutor.ShowTutorWithMessage([this] { log.push_back("message"); });
    Press({5.0f, 5.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"message"}));
    EXPECT_FALSE(tutor.IsShown());
}

TEST_F(TutorScreen, ATargetThatIsGoneClosesTheHighlight) {
    int closes = 0;
    tutor.SetOnClose([&closes] { ++closes; });
    Highlight(*other);
    other->Destroy();
    scene.Update(0.0f);
    Press(ScreenOf(*target));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.empty());
}

std::string Side(ArrowPosition side) {
    switch (side) {
        case ArrowPosition::top:
            return "Top";
        case ArrowPosition::bottom:
            return "Bottom";
        case ArrowPosition::left:
            return "Left";
        case ArrowPosition::right:
            return "Right";
    }
    return "Unknown";
}

struct ArrowCase {
    ArrowPosition dir;
    float degrees;
    Vec2 anchored;  // where the bounce starts
    Vec2 bounceTo;
};

class TutorArrowPlacement : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(TutorArrowPlacement, SitsOnItsSideTurnedToTheTargetAndBobsAlongOneAxis) {
    const ArrowCase c = GetParam();
    Scene scene;
    TutorArrow arrow(scene.Canvas(), scene.Tweens());
    arrow.SetArrowDir({400.0f, 500.0f, 0.0f}, c.dir, "Tap here");
    EXPECT_EQ(arrow.Root().LocalPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(arrow.Arrow().LocalRotation(), c.degrees);
    EXPECT_FLOAT_EQ(arrow.Arrow().LocalPosition().x, c.anchored.x);
    EXPECT_FLOAT_EQ(arrow.Arrow().LocalPosition().y, c.anchored.y);
    // Half a bounce reaches the far end, a whole one is back.
    scene.Update(TutorArrow::kBounceSeconds);
    EXPECT_NEAR(arrow.Arrow().LocalPosition().x, c.bounceTo.x, 1e-3);
    EXPECT_NEAR(arrow.Arrow().LocalPosition().y, c.bounceTo.y, 1e-3);
    scene.Update(TutorArrow::kBounceSeconds);
    EXPECT_NEAR(arrow.Arrow().LocalPosition().x, c.anchored.x, 1e-3);
    EXPECT_NEAR(arrow.Arrow().LocalPosition().y, c.anchored.y, 1e-3);
}

constexpr float kHalf = TutorArrow::kBox.x * 0.5f;
INSTANTIATE_TEST_SUITE_P(Sides, TutorArrowPlacement,
                         ::testing::Values(ArrowCase{ArrowPosition::top, 0.0f, {0, kHalf}, {0, kHalf + 30}},
                                           ArrowCase{ArrowPosition::bottom, 180.0f, {0, -kHalf}, {0, -kHalf - 30}},
                                           ArrowCase{ArrowPosition::left, 90.0f, {-kHalf, 0}, {-kHalf - 30, 0}},
                                           ArrowCase{ArrowPosition::right, -90.0f, {kHalf, 0}, {kHalf + 30, 0}}),
                         [](const auto& p) { return Side(p.param.dir); });

// An arrow below its target that kept the offset of the side before swept
// across the target (from above it) or stood beside it (from a side): every
// side starts from its own anchor, whatever came before, mid-bounce too.
TEST(TutorArrowOffsets, EverySideStartsFromItsOwnAnchorWhateverCameBefore) {
    Scene scene;
    TutorArrow arrow(scene.Canvas(), scene.Tweens());
    for (const ArrowPosition before : {ArrowPosition::top, ArrowPosition::left, ArrowPosition::right}) {
        SCOPED_TRACE(Side(before));
        arrow.SetArrowDir({}, before, "");
        scene.Update(0.2f);
        arrow.SetArrowDir({}, ArrowPosition::bottom, "");
        EXPECT_FLOAT_EQ(arrow.Arrow().LocalPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(arrow.Arrow().LocalPosition().y, -kHalf);
    }
    arrow.SetArrowDir({}, ArrowPosition::right, "");
    EXPECT_FLOAT_EQ(arrow.Arrow().LocalPosition().x, kHalf);
    EXPECT_FLOAT_EQ(arrow.Arrow().LocalPosition().y, 0.0f);
}

TEST(TutorArrowOffsets, AnUnknownDirectionIsRefusedByName) {
    Scene scene;
    TutorArrow arrow(scene.Canvas(), scene.Tweens());
    try {
        arrow.SetArrowDir({}, static_cast<ArrowPosition>(7), "");
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("dir"), std::string::npos);
    }
}

}  // namespace
}  // namespace rf
