/*
 * Tests the scene layer from bare nodes upwards: transforms and the tree, frame phases, drawing
 * order, pointer and key input, camera and canvas mapping, then components and the pool. A test
 * builds a small scene or a single node, acts on it and reads the state back. Drawing tests
 * inspect what a recording renderer received, and input tests send screen points through the
 * scene's press, move and release calls. Several screens are 1125 pixels wide, so that one canvas
 * unit is one pixel and expected values stay readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestRenderer.h"
#include "common/TestNames.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Animator.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Motion.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"

namespace rf {
namespace {

// Checks both coordinates even when the first is off. The tolerance is absolute, so round trips
// through large pixel values pass a wider one.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// --- Transforms and hierarchy -------------------------------------------

TEST(SceneNode, WorldTransformComposesParentRotationScaleAndPosition) {
    Node root("root");
    root.SetLocalPosition({10, 0, 0});
    root.SetLocalRotation(90);
    root.SetLocalScale(2.0f);
    Node& child = root.CreateChild("child");
    child.SetLocalPosition({1, 0, 3});
    // (1, 0) scaled by 2 is (2, 0), turned 90° is (0, 2), moved is (10, 2).
    const Vec3 p = child.WorldPosition();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    // Depth takes no part in the parent's scale: the 3 stays 3 although the parent doubles x and
    // y.
    EXPECT_FLOAT_EQ(p.z, 3.0f);

    root.SetLocalPosition({0, 0, 0});  // the cached world transform follows
    // With the root at the origin the child sits at (0, 2); an x of 10 would come from a stale
    // cache.
    EXPECT_NEAR(child.WorldPosition().x, 0.0f, 1e-5f);

    // The setter has to undo the parent's transform: (5, 5) turned back by 90° is (5, -5), and
    // halved it is (2.5, -2.5).
    child.SetWorldPosition({5, 5, 1});
    EXPECT_NEAR(child.WorldPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(child.WorldPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(child.LocalPosition().x, 2.5f, 1e-4f);  // in the parent's units
}

TEST(SceneNode, ReparentingKeepsTheLocalTransform) {
    Node root("root");
    Node& a = root.CreateChild("a");
    Node& b = root.CreateChild("b");
    a.SetLocalPosition({100, 0, 0});
    Node& item = b.CreateChild("item");
    item.SetLocalPosition({1, 2, 0});
    // The local (1, 2) is kept, so the item jumps in the world: its x goes from 1 to 101 because
    // the new parent stands at 100.
    item.SetParent(a);
    EXPECT_EQ(item.Parent(), &a);
    EXPECT_EQ(b.ChildCount(), 0u);
    EXPECT_FLOAT_EQ(item.WorldPosition().x, 101.0f);
    // The item is a child of this node by now, so the call would close a cycle in the tree and is
    // refused.
    EXPECT_THROW(a.SetParent(item), std::invalid_argument);
}

TEST(SceneNode, FindsByPathAndSkipsNodesBeingDestroyed) {
    Scene scene;
    Node& fresh = scene.Canvas().CreateChild("FreshStart");
    Node& button = fresh.CreateChild("Panel").CreateChild("Close");
    EXPECT_EQ(scene.Find("Canvas/FreshStart"), &fresh);
    EXPECT_EQ(scene.Find("Canvas/FreshStart/Panel/Close"), &button);
    // A node's search starts at its own children, while the scene's path begins with the name of a
    // root such as Canvas.
    EXPECT_EQ(fresh.Find("Panel/Close"), &button);
    EXPECT_EQ(scene.Find("Canvas/Missing"), nullptr);
    // The first part must match a root; that FreshStart exists under another one does not help.
    EXPECT_EQ(scene.Find("Nowhere/FreshStart"), nullptr);
    // No frame runs before the next lookup, so the node has to be hidden from searches as soon as
    // it is marked, ahead of its removal.
    button.Destroy();
    EXPECT_EQ(scene.Find("Canvas/FreshStart/Panel/Close"), nullptr);
}

TEST(SceneNode, SiblingIndexMovesWithinTheParent) {
    Node root("root");
    Node& a = root.CreateChild("a");
    Node& b = root.CreateChild("b");
    Node& c = root.CreateChild("c");
    // The order goes from a, b, c to b, c, a, and after the next move to c, b, a.
    a.SetAsLastSibling();
    EXPECT_EQ(&root.Child(0), &b);
    EXPECT_EQ(&root.Child(2), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(&root.Child(0), &c);
    EXPECT_EQ(c.SiblingIndex(), 0);
    EXPECT_EQ(a.SiblingIndex(), 2);
}

TEST(SceneNode, ActiveInHierarchyNeedsEveryAncestorActive) {
    Node root("root");
    Node& mid = root.CreateChild("mid");
    Node& leaf = mid.CreateChild("leaf");
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    mid.SetActive(false);
    // A node's own flag is separate from its ancestors' flags, so switching the middle node back
    // on revives the leaf without touching it.
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    mid.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
}

// --- Frame phases --------------------------------------------------------

struct Recorder : Component {
    // Recorders in a test share one list, so it shows the order across nodes and not only within
    // each.
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Start() override { log->push_back(name + ".start"); }
    void Update(float) override { log->push_back(name + ".update"); }
    void LateUpdate(float) override { log->push_back(name + ".late"); }
};

TEST(SceneFrame, StartOnceThenUpdateThenLateUpdateSkippingInactive) {
    Scene scene;
    std::vector<std::string> log;
    Node& a = scene.World().CreateChild("a");
    a.AddComponent<Recorder>(&log, "a");
    Node& b = scene.Canvas().CreateChild("b");
    b.AddComponent<Recorder>(&log, "b");
    Node& off = scene.World().CreateChild("off");
    off.AddComponent<Recorder>(&log, "off");
    // Switched off before the first frame, so not even its Start may appear in the log.
    off.SetActive(false);

    scene.Update(0.016f);
    // Start runs right before the node's own first Update and not in a pass of its own. LateUpdate
    // is a separate pass that begins once both updates are done, and the world comes before the
    // canvas in each pass.
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update", "b.start", "b.update", "a.late", "b.late"}));
    log.clear();
    scene.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

TEST(SceneFrame, NodesDestroyedDuringTheFrameGoAtItsEnd) {
    struct SelfDestruct : Component {
        // Destroys the node that owns this component while its Update is still running; removal at
        // once would free the object under its own method.
        void Update(float) override { GetNode().Destroy(); }
    };
    Scene scene;
    Node& doomed = scene.World().CreateChild("doomed");
    doomed.AddComponent<SelfDestruct>();
    // Marked before its parent is, so the cleanup meets a marked node inside a marked subtree and
    // must not remove it twice.
    doomed.CreateChild("child").Destroy();  // below a doomed node: goes with it
    auto token = doomed.LifetimeToken();
    scene.Update(0.016f);
    // An expired token means the node object is really gone, not merely unlinked from its parent.
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(scene.World().ChildCount(), 0u);
}

// --- Drawing order -------------------------------------------------------

struct OrderCase {
    const char* name;
    // layer, order in layer, z of nodes a and b (b is later in the tree)
    int layerA, orderA;
    float zA;
    int layerB, orderB;
    float zB;
    // Read from bottom to top: "ab" means that b is drawn last and covers a.
    const char* expected;  // drawing order
};

class DrawOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawOrderTest, SortsByLayerOrderDepthThenTree) {
    const OrderCase& c = GetParam();
    Scene scene;
    Node& a = scene.World().CreateChild("a");
    Node& b = scene.World().CreateChild("b");
    a.AddComponent<Sprite>("x");
    b.AddComponent<Sprite>("x");
    a.SetSorting(c.layerA, c.orderA);
    b.SetSorting(c.layerB, c.orderB);
    a.SetLocalPosition({0, 0, c.zA});
    b.SetLocalPosition({0, 0, c.zB});
    DrawOrder order;
    order.Build(scene.World(), DrawOrder::kDrawables);
    std::string got;
    for (const DrawEntry& e : order.Entries()) {
        got += e.node->Name();
    }
    EXPECT_EQ(got, c.expected) << c.name;
}

// The second case gives b the higher order, 5 against 0, and a still ends on top, because the
// layer is compared first. In the fourth, b at depth 2 is farther than a at -1 and is drawn first.
// In the last, a is farther away, but its layer decides.
INSTANTIATE_TEST_SUITE_P(Order, DrawOrderTest,
                         ::testing::Values(OrderCase{"tree order", 0, 0, 0, 0, 0, 0, "ab"},
                                           OrderCase{"higher layer on top", 1, 0, 0, 0, 5, 0, "ba"},
                                           OrderCase{"order in layer", 0, 3, 0, 0, 1, 0, "ba"},
                                           OrderCase{"farther drawn first", 0, 0, -1, 0, 0, 2, "ba"},
                                           OrderCase{"layer beats depth", 1, 0, 5, 0, 0, -5, "ba"}),
                         testing::ByName{});

TEST(DrawOrder, ChildrenFollowTheirParentAndInactiveSubtreesAreLeftOut) {
    Scene scene;
    Node& p = scene.Canvas().CreateChild("p");
    p.AddComponent<Sprite>("x");
    Node& q = scene.Canvas().CreateChild("q");
    q.AddComponent<Sprite>("x");
    // Created after q, yet drawn directly after its parent, because the walk finishes a subtree
    // before it moves on to the next sibling.
    p.CreateChild("c").AddComponent<Sprite>("x");
    Node& hidden = q.CreateChild("h");
    hidden.AddComponent<Sprite>("x");
    // The child below stays active itself; the inactive parent alone takes the whole subtree out.
    q.SetActive(false);
    DrawOrder order;
    order.Build(scene.Canvas(), DrawOrder::kDrawables);
    std::string got;
    for (const DrawEntry& e : order.Entries()) got += e.node->Name();
    EXPECT_EQ(got, "pc");
}

// --- Hit testing and pointer events ---------------------------------------

class PointerTest : public ::testing::Test {
protected:
    Scene scene;
    PointerTest() { scene.SetScreenSize(1125, 2250); }  // one canvas unit per pixel

    // A canvas node centred on a screen point.
    Node& Box(Node& parent, const char* name, Vec2 screenCentre, Vec2 size) {
        Node& n = parent.CreateChild(name);
        const Vec2 c = scene.ScreenToCanvas(screenCentre);
        // Canvas coordinates are used as local ones, which is right only while the parent sits at
        // the canvas origin. The tests here pass the canvas itself.
        n.SetLocalPosition(c.x, c.y);
        n.SetSize(size);
        n.SetRaycastTarget(true);
        return n;
    }
    // Uses finger 0 and sends no move in between, so the release point may lie far from the press.
    void Tap(Vec2 down, Vec2 up) {
        scene.PointerDown(0, down);
        scene.PointerUp(0, up);
    }
};

TEST_F(PointerTest, TopmostTargetWinsByDrawingOrder) {
    Node& back = Box(scene.Canvas(), "back", {500, 500}, {200, 200});
    Node& front = Box(scene.Canvas(), "front", {500, 500}, {100, 100});
    EXPECT_EQ(scene.HitTest({500, 500}), &front);
    // 80 pixels right of the centre is inside the back box, which reaches 100, and outside the
    // front one, which reaches 50.
    EXPECT_EQ(scene.HitTest({580, 500}), &back);  // outside the front box only
    EXPECT_EQ(scene.HitTest({900, 900}), nullptr);
    // A higher layer draws the back box on top, and hit testing follows the drawing order, so the
    // answer changes without any node moving.
    back.SetSorting(1, 0);
    EXPECT_EQ(scene.HitTest({500, 500}), &back);
}

TEST_F(PointerTest, InactiveNodesAndNonBlockingGroupsAreSeenThrough) {
    Node& back = Box(scene.Canvas(), "back", {500, 500}, {200, 200});
    Node& popup = Box(scene.Canvas(), "popup", {500, 500}, {1125, 2250});
    auto& group = popup.AddComponent<CanvasGroup>();
    EXPECT_EQ(scene.HitTest({500, 500}), &popup);
    // The setting covers the node that carries the group too, and not only what lies below it.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(scene.HitTest({500, 500}), &back);
    group.SetBlocksRaycasts(true);
    popup.SetActive(false);
    EXPECT_EQ(scene.HitTest({500, 500}), &back);
}

TEST_F(PointerTest, CanvasIsHitBeforeTheWorld) {
    scene.Camera().SetOrthographicSize(10);
    Node& world = scene.World().CreateChild("thing");
    world.SetSize({100, 100});
    world.SetRaycastTarget(true);
    // This point is about the middle of the 1125 by 2250 screen, where the camera shows the
    // world's origin.
    EXPECT_EQ(scene.HitTest({562, 1125}), &world);
    Node& ui = Box(scene.Canvas(), "ui", {562, 1125}, {50, 50});
    EXPECT_EQ(scene.HitTest({562, 1125}), &ui);
    // Finger 1 is used here, so the state is kept by finger number and does not depend on finger
    // 0.
    scene.PointerDown(1, {562, 1125});
    EXPECT_TRUE(scene.IsFingerOverCanvas(1));
    scene.PointerUp(1, {562, 1125});
    EXPECT_FALSE(scene.IsFingerDown(1));
}

TEST_F(PointerTest, ButtonClicksOncePerPressAndReleaseInside) {
    Node& node = Box(scene.Canvas(), "button", {300, 300}, {100, 100});
    auto& button = node.AddComponent<Button>();
    Node& label = node.CreateChild("label");
    label.SetSize({80, 40});
    // The label covers the button's middle and is a target too, so a press there hits it first and
    // has to be passed up to the button.
    label.SetRaycastTarget(true);
    int clicks = 0;
    button.AddListener([&] { ++clicks; });

    Tap({300, 300}, {310, 290});
    EXPECT_EQ(clicks, 1);
    Tap({300, 300}, {700, 700});  // released outside
    EXPECT_EQ(clicks, 1);
    // The release alone is not enough; the press must have started on the button as well.
    Tap({700, 700}, {300, 300});  // pressed outside
    EXPECT_EQ(clicks, 1);
    Tap({300, 300}, {330, 300});  // pressed on the label, released on the button
    EXPECT_EQ(clicks, 2);
    scene.PointerDown(0, {300, 300});
    // A move of 20 pixels inside the button neither ends the press nor costs the click.
    scene.PointerMove(0, {320, 300});
    EXPECT_TRUE(button.IsPressed());
    scene.PointerUp(0, {320, 300});
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, NonInteractableButtonSwallowsTheTap) {
    struct Backdrop : Component {
        int clicks = 0;
        // Counts clicks that get past the button, which is how the test sees whether the event
        // travelled on to the parent.
        void OnPointerClick(PointerEvent&) override { ++clicks; }
    };
    Node& root = Box(scene.Canvas(), "root", {300, 300}, {1000, 1000});
    auto& backdrop = root.AddComponent<Backdrop>();
    auto& group = root.AddComponent<CanvasGroup>();
    Node& node = root.CreateChild("button");  // centred on the root
    node.SetSize({100, 100});
    auto& button = node.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });

    // Set on the group at the root, this also switches off the button below it.
    group.SetInteractable(false);
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(clicks, 0);
    // A disabled button still consumes the tap; otherwise pressing it would act on whatever lies
    // behind.
    EXPECT_EQ(backdrop.clicks, 0);  // the button took the event
    group.SetInteractable(true);
    // The group is enabled again here, so the button's own switch is enough to stop the click.
    button.SetInteractable(false);
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(clicks, 1);
    // 500 right of the root's centre is the edge of its 1000-wide box, which counts as inside, and
    // is well away from the 100-wide button.
    Tap({800, 700}, {800, 700});  // on the backdrop itself
    EXPECT_EQ(backdrop.clicks, 1);
}

TEST_F(PointerTest, ListenersMayBeReplacedFromInsideAClick) {
    Node& node = Box(scene.Canvas(), "b", {300, 300}, {100, 100});
    auto& button = node.AddComponent<Button>();
    int first = 0, second = 0;
    button.AddListener([&] {
        ++first;
        // Removes the listener that is running at this moment. The button has to keep it alive
        // until it returns, because the next line still uses its captures.
        button.RemoveAllListeners();
        button.AddListener([&] { ++second; });
    });
    Tap({300, 300}, {300, 300});
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(first, 1);
    // The first tap runs only the old listener and the second only the new one. If a listener
    // added during a click joined that same click, this would be 2.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(button.ListenerCount(), 1u);
}

TEST_F(PointerTest, DragsGoToThePressedObjectWithTheirMovement) {
    struct Dragged : Component {
        Vec2 moved;
        void OnPointerDown(PointerEvent& e) override { e.Use(); }
        void OnDrag(PointerEvent& e) override {
            // Each event carries the movement since the previous one: (100, 50) and then (500, 0)
            // add up to (600, 50). Movement counted from the press would give 700 for x.
            moved.x += e.delta.x;
            moved.y += e.delta.y;
        }
    };
    Node& node = Box(scene.Canvas(), "d", {300, 300}, {100, 100});
    auto& d = node.AddComponent<Dragged>();
    scene.PointerDown(0, {300, 300});
    scene.PointerMove(0, {400, 350});
    scene.PointerMove(0, {900, 350});  // far outside: still its drag
    scene.PointerUp(0, {900, 350});
    ExpectNear(d.moved, {600, 50});
}

TEST_F(PointerTest, PressOnANodeDestroyedBeforeReleaseIsDropped) {
    Node& node = Box(scene.Canvas(), "b", {300, 300}, {100, 100});
    int clicks = 0;
    node.AddComponent<Button>().AddListener([&] { ++clicks; });
    scene.PointerDown(0, {300, 300});
    node.Destroy();
    // This frame removes the node while finger 0 is still down, so the release has to notice that
    // the pressed object no longer exists.
    scene.Update(0.016f);
    // False tells the caller that nothing took the release.
    EXPECT_FALSE(scene.PointerUp(0, {300, 300}));
    EXPECT_EQ(clicks, 0);
}

TEST(SceneKeys, DownLastsOneFrameHeldUntilRelease) {
    Scene scene;
    scene.Keys().Press(Key::Escape);
    EXPECT_TRUE(scene.Keys().IsDown(Key::Escape));
    // One frame ends the down state, whether or not the key was let go.
    scene.Update(0.016f);
    EXPECT_FALSE(scene.Keys().IsDown(Key::Escape));
    EXPECT_TRUE(scene.Keys().IsHeld(Key::Escape));
    scene.Keys().Press(Key::Escape);  // key repeat is not a new press
    EXPECT_FALSE(scene.Keys().IsDown(Key::Escape));
    // After the release the key is no longer held, so the next press would count as a new one.
    scene.Keys().Release(Key::Escape);
    EXPECT_FALSE(scene.Keys().IsHeld(Key::Escape));
}

// --- Camera and canvas ------------------------------------------------------

struct FitCase {
    int width, height;
    float worldWidth, size;
};

class CameraFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraFitTest, OrthographicSizeFitsTheWidth) {
    const FitCase& c = GetParam();
    // The size is half the visible height, worldWidth * height / width / 2. For 1125 units on a
    // 1080 by 1920 screen that is 2000 / 2 = 1000.
    const float size = OrthographicCamera::SizeToFitWidth(c.worldWidth, c.width, c.height);
    EXPECT_FLOAT_EQ(size, c.size);
    OrthographicCamera camera;
    camera.SetScreenSize(c.width, c.height);
    camera.SetOrthographicSize(size);
    // Feeds the size back through a camera, so the two formulas have to agree with each other and
    // not only with the table.
    EXPECT_NEAR(camera.VisibleWidth(), c.worldWidth, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest,
                         ::testing::Values(FitCase{1125, 2250, 10, 10}, FitCase{1080, 1920, 1125, 1000},
                                           FitCase{1125, 2436, 1125, 1218}),
                         [](const auto& p) {
                             return testing::NumberName(p.param.width) + "x" + testing::NumberName(p.param.height) +
                                    "_World" + testing::NumberName(p.param.worldWidth);
                         });

TEST(OrthographicCamera, WorldAndScreenRoundTrip) {
    OrthographicCamera camera;
    camera.SetScreenSize(1080, 1920);
    camera.SetOrthographicSize(10);  // 96 pixels per unit
    camera.SetPosition({3, -20});
    ExpectNear(camera.WorldToScreen({3, -20}), {540, 960});
    // World y grows upwards and screen y downwards: one unit up takes 96 pixels off 960 and gives
    // 864.
    ExpectNear(camera.WorldToScreen({4, -19}), {636, 864});  // right and up
    // 10 units below the camera is the lower edge of the view. Viewport coordinates run from 0 to
    // 1 and start at the bottom, unlike screen pixels.
    ExpectNear(camera.WorldToViewport({3, -30}), {0.5f, 0.0f});
    for (Vec2 s : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{123.5f, 777.25f}}) {
        ExpectNear(camera.WorldToScreen(camera.ScreenToWorld(s)), s, 1e-2f);
    }
    camera.SetRotation(90);
    // With the camera turned, only the round trip is checked: the two mappings must remain
    // inverses of each other.
    ExpectNear(camera.WorldToScreen(camera.ScreenToWorld({100, 200})), {100, 200}, 1e-2f);
    // A zero size would leave no finite number of pixels per unit, so the camera keeps its 10.
    camera.SetOrthographicSize(0);  // ignored
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 10.0f);
}

TEST(SceneCanvas, ReferenceWidthFillsTheWindow) {
    Scene scene;
    scene.SetScreenSize(1080, 1920);
    // The width is fixed at 1125 units and the height follows the screen: 1125 * 1920 / 1080 =
    // 2000.
    EXPECT_FLOAT_EQ(scene.CanvasHeight(), 2000.0f);
    ExpectNear(scene.CanvasToScreen({0, 0}), {540, 960});
    // The canvas origin is the screen's centre and y points up, so the top left corner is half the
    // width to the left and 1000 above.
    ExpectNear(scene.CanvasToScreen({-562.5f, 1000}), {0, 0});
    ExpectNear(scene.ScreenToCanvas({1080, 1920}), {562.5f, -1000});
}

// A larger screen scale draws the canvas larger: fewer units span the
// stage, so the canvas's corners stay the screen's and a unit covers more
// pixels; the world's camera is left alone.
struct CanvasScaleCase {
    float scale;
    float width, height;  // the canvas in units
};

class SceneCanvasScale : public ::testing::TestWithParam<CanvasScaleCase> {};

TEST_P(SceneCanvasScale, FewerUnitsFillTheStage) {
    const CanvasScaleCase c = GetParam();
    Scene scene;
    scene.SetScreenSize(1080, 1920);
    // Taken before the scale changes, to be compared with the same mapping afterwards.
    const Vec2 worldPoint = scene.Camera().WorldToScreen({1.0f, 2.0f});
    scene.SetCanvasScale(c.scale);
    // The spans are divided by the scale: at 1.25 the canvas is 1125 / 1.25 = 900 wide and 2000 /
    // 1.25 = 1600 high.
    EXPECT_FLOAT_EQ(scene.CanvasWidth(), c.width);
    EXPECT_FLOAT_EQ(scene.CanvasHeight(), c.height);
    ExpectNear(scene.CanvasToScreen({-c.width * 0.5f, c.height * 0.5f}), {0, 0});
    ExpectNear(scene.CanvasToScreen({c.width * 0.5f, -c.height * 0.5f}), {1080, 1920});
    // 100 units from the centre: 96 pixels at scale 1, more when larger.
    ExpectNear(scene.CanvasToScreen({100, 0}), {540 + 96.0f * c.scale, 960});
    ExpectNear(scene.ScreenToCanvas(scene.CanvasToScreen({30, -40})), {30, -40});
    ExpectNear(scene.Camera().WorldToScreen({1.0f, 2.0f}), worldPoint);
}

INSTANTIATE_TEST_SUITE_P(Scales, SceneCanvasScale,
                         ::testing::Values(CanvasScaleCase{1.0f, 1125.0f, 2000.0f},
                                           CanvasScaleCase{0.9f, 1250.0f, 2222.2222f},
                                           CanvasScaleCase{1.25f, 900.0f, 1600.0f},
                                           CanvasScaleCase{1.5f, 750.0f, 1333.3334f}),
                         [](const auto& p) { return "Scale" + testing::NumberName(p.param.scale); });

// --- Components ---------------------------------------------------------------

TEST(SceneText, LinksAreStrippedAndFoundWhereDrawn) {
    Scene scene;
    test::RecordingRenderer renderer;  // 1125 wide: one canvas unit per pixel
    Node& node = scene.Canvas().CreateChild("terms");
    node.SetSize({1000, 100});
    // One link has a quoted id and the other a bare one; both forms must parse, and the quotes do
    // not become part of the id.
    auto& text = node.AddComponent<Text>(R"(Read <link="privacy">Privacy</link> and <link=terms>Terms</link>)");
    text.SetFontSize(20);
    text.SetAlignment(TextAlign::Left);
    EXPECT_EQ(text.DisplayText(), "Read Privacy and Terms");
    ASSERT_EQ(text.LinkCount(), 2);
    EXPECT_EQ(text.LinkId(0), "privacy");
    EXPECT_EQ(text.LinkId(1), "terms");

    // Drawing has to come before FindLinkAt, because a link is looked up where it was last drawn.
    SceneRenderer(renderer).Draw(scene);
    // Runs: "Read ", "Privacy", " and ", "Terms"; each byte is 10 px wide.
    ASSERT_EQ(renderer.texts.size(), 4u);
    // The box is 1000 wide around the centre at 562.5, so left-aligned text starts at 62.5.
    const float left = 562.5f - 500;
    const float y = renderer.texts[1].position.y + 5;
    EXPECT_FLOAT_EQ(renderer.texts[1].position.x, left + 50);
    // Measured from the left edge, "Privacy" covers 50 to 120 and "Terms" 170 to 220. So 60 and
    // 175 hit the two links, while 10 lies in the plain "Read ".
    EXPECT_EQ(text.FindLinkAt({left + 60, y}), 0);
    EXPECT_EQ(text.FindLinkAt({left + 10, y}), -1);
    EXPECT_EQ(text.FindLinkAt({left + 175, y}), 1);

    text.SetLinkColor(0, Color{0, 0, 255, 255});
    // Empties the recorded calls, so the indices below count from the second drawing.
    renderer.Reset();
    SceneRenderer(renderer).Draw(scene);
    EXPECT_EQ(renderer.texts[1].color.b, 255);
    // The plain run keeps its colour; only the run of the chosen link changes.
    EXPECT_EQ(renderer.texts[0].color.b, 0);
}

TEST(SceneText, ShrinkToFitDrawsAWideLineSmallerAndLeavesAShortOneAlone) {
    Scene scene;
    test::RecordingRenderer renderer;  // one canvas unit per pixel; a byte is half the size wide
    Node& node = scene.Canvas().CreateChild("name");
    node.SetSize({200, 60});
    auto& text = node.AddComponent<Text>("Deliver to the Warehouse");  // 24 bytes: 480 px at 40
    text.SetFontSize(40);
    SceneRenderer(renderer).Draw(scene);
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.texts[0].pixelSize, 40.0f) << "off, the line runs past its box";

    text.SetShrinkToFit(true);
    renderer.Reset();
    SceneRenderer(renderer).Draw(scene);
    ASSERT_EQ(renderer.texts.size(), 1u);
    // Text width grows in proportion to its size, so scaling 40 by 200 / 480 makes the line
    // exactly as wide as its box, at about 16.7.
    EXPECT_FLOAT_EQ(renderer.texts[0].pixelSize, 40.0f * 200.0f / 480.0f);

    // The size is worked out anew for the new text: 7 bytes at 20 pixels fit into 200, so it
    // returns to 40. It neither stays small nor grows to fill the box.
    text.SetText("Collect");  // 140 px: fits
    renderer.Reset();
    SceneRenderer(renderer).Draw(scene);
    EXPECT_FLOAT_EQ(renderer.texts[0].pixelSize, 40.0f);
}

TEST(SceneText, MalformedLinkStaysText) {
    // The quote is never closed, so this is no tag at all and the characters are shown as written.
    Text text(R"(a <link="x b)");
    EXPECT_EQ(text.DisplayText(), R"(a <link="x b)");
    EXPECT_EQ(text.LinkCount(), 0);
    // This tag is complete but has no closing one, so the link runs to the end of the text. The
    // range refers to the displayed text "open", without the tag.
    text.SetText(R"(<link="x">open)");
    EXPECT_EQ(text.DisplayText(), "open");
    EXPECT_EQ(text.LinkRange(0), (std::pair<std::size_t, std::size_t>{0, 4}));
}

TEST(SceneRendering, CanvasGroupAlphaMultipliesAndArtGetsItsBox) {
    Scene scene;
    test::RecordingRenderer renderer;
    ArtRegistry art;
    Vec2 seenSize;
    float seenAlpha = -1;
    art.Register("box", [&](Shapes& shapes, const Affine2&, Vec2 size, Color tint, float alpha) {
        seenSize = size;
        seenAlpha = alpha;
        shapes.Rect(-size.x / 2, -size.y / 2, size.x, size.y, tint);
    });
    Node& outer = scene.Canvas().CreateChild("outer");
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Node& inner = outer.CreateChild("inner");
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.SetSize({100, 50});
    auto& sprite = inner.AddComponent<Sprite>("box");
    sprite.SetColor(Color{200, 100, 50, 255});
    sprite.SetAlpha(0.8f);

    SceneRenderer(renderer, &art).Draw(scene);
    // The two nested groups multiply to 0.5 * 0.5 = 0.25, and the sprite's own alpha comes on top.
    // That value is read back and not written as 0.8, so rounding in its storage would not matter.
    EXPECT_FLOAT_EQ(seenAlpha, 0.25f * sprite.Alpha());
    ExpectNear(seenSize, {100, 50});
    ASSERT_EQ(renderer.batches.size(), 1u);
    // The 100 by 50 box covers 5000 square pixels at one pixel per unit.
    EXPECT_NEAR(test::RecordingRenderer::Area(renderer.batches[0]), 5000.0f, 1e-2f);
    EXPECT_NEAR(renderer.batches[0].vertices[0].color.a, 255 * 0.25f * sprite.Alpha(), 1.0f);

    // An unknown picture still shows (as a placeholder box).
    sprite.SetArt("nope");
    renderer.Reset();
    SceneRenderer(renderer, &art).Draw(scene);
    EXPECT_EQ(renderer.batches.size(), 1u);
}

TEST(SceneRendering, WorldFirstThenCanvasEachInOrder) {
    Scene scene;
    test::RecordingRenderer renderer;
    ArtRegistry art;
    std::string drawn;
    for (const char* name : {"w1", "w2", "c1"}) {
        // The name is captured by value because the loop variable changes, while the result string
        // is shared by reference.
        art.Register(name, [&drawn, name](Shapes&, const Affine2&, Vec2, Color, float) { drawn += name; });
    }
    // The canvas picture is created first and w2 before w1, so drawing in creation order would
    // give c1w2w1.
    scene.Canvas().CreateChild("c").AddComponent<Sprite>("c1");
    Node& w2 = scene.World().CreateChild("a");
    w2.AddComponent<Sprite>("w2");
    // A higher order within the same layer moves this node behind w1 in the drawing sequence,
    // although it comes earlier in the tree.
    w2.SetSorting(0, 1);
    scene.World().CreateChild("b").AddComponent<Sprite>("w1");
    SceneRenderer(renderer, &art).Draw(scene);
    EXPECT_EQ(drawn, "w1w2c1");
}

TEST(SceneAnimator, SamplesKeyframesAndStopsAtTheEnd) {
    Node root("root");
    Node& arrow = root.CreateChild("arrow");
    // The alpha track below acts on a CanvasGroup, so the child needs one.
    arrow.AddComponent<CanvasGroup>();
    auto& animator = root.AddComponent<Animator>();
    AnimationClip clip{"Pop", 1.0f, false, {}};
    // An empty path addresses the animator's own node; the second track names a child.
    clip.tracks.push_back({"", AnimatedProperty::Scale, {{0, {1, 1}}, {0.5f, {2, 2}}, {1, {1, 1}}}});
    clip.tracks.push_back({"arrow", AnimatedProperty::Alpha, {{0, {0}}, {1, {1}}}});
    animator.AddClip(std::move(clip));

    // An unknown clip name is reported by the return value and not by an exception.
    EXPECT_FALSE(animator.Play("Missing"));
    ASSERT_TRUE(animator.Play("Pop"));
    animator.Update(0.25f);
    // A quarter of a second is halfway between the keys 1 and 2, which gives 1.5. The alpha track
    // spans the whole second and stands at a quarter.
    EXPECT_FLOAT_EQ(root.LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(arrow.GetComponent<CanvasGroup>()->Alpha(), 0.25f);
    EXPECT_TRUE(animator.IsPlaying("Pop"));
    // This step runs to 1.25 s, past the end of the 1 s clip. The pose must land on the last keys
    // and not beyond them.
    animator.Update(1.0f);
    EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(arrow.GetComponent<CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_FALSE(animator.IsPlaying());
    // The name of the finished clip stays available after playing has stopped.
    EXPECT_EQ(animator.CurrentState(), "Pop");
}

TEST(SceneAnimator, LoopingClipWrapsAndTracksHoldOutsideTheirKeys) {
    Node node("n");
    auto& animator = node.AddComponent<Animator>();
    AnimationClip clip{"Bob", 2.0f, true, {}};
    // The keys cover only 0.5 s to 1.5 s of a 2 s clip, which leaves a stretch on either side
    // where the nearest key holds.
    clip.tracks.push_back({"", AnimatedProperty::Position, {{0.5f, {0, 0}}, {1.5f, {0, 10}}}});
    animator.AddClip(std::move(clip));
    animator.Play("Bob");
    animator.Update(0.25f);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 0.0f);  // before the first key
    animator.Update(0.75f);
    // At 1.0 s the time is halfway between the two keys, so y is 5.
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 5.0f);
    animator.Update(2.0f);  // one loop later, same pose
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 5.0f);
    EXPECT_TRUE(animator.IsPlaying());
    // Loops are counted in: 3.0 s played of a 2 s clip is 1.5, not 0.5.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.5f);
}

TEST(SceneSpine, QueuedAnimationFollowsAfterItsDelayAndCompletesAreReported) {
    Node node("worker");
    auto& spine = node.AddComponent<SpineAnimation>("worker");
    spine.DefineAnimation("push", 0.667f);
    spine.DefineAnimation("idle", 1.0f);
    std::vector<std::string> completes;
    spine.SetCompleteListener([&](std::string_view name) { completes.emplace_back(name); });

    // Refused because no such animation was defined; the next line is refused for its track
    // number, since "push" itself exists.
    EXPECT_FALSE(spine.SetAnimation(0, "dance", false));
    EXPECT_FALSE(spine.SetAnimation(1, "push", false));
    ASSERT_TRUE(spine.SetAnimation(0, "push", false));
    // The delay counts from the start of "push", not from its end. At 0.5 s "push" still runs, and
    // at 0.8 s "idle" has been running for 0.133 s.
    ASSERT_TRUE(spine.AddAnimation(0, "idle", true, 0.667f));
    spine.Update(0.5f);
    EXPECT_EQ(spine.CurrentAnimation(), "push");
    spine.Update(0.3f);
    EXPECT_EQ(spine.CurrentAnimation(), "idle");
    EXPECT_NEAR(spine.TrackTime(), 0.133f, 1e-3f);
    EXPECT_EQ(completes, (std::vector<std::string>{"push"}));
    // The track goes from 0.133 to 2.133 s and passes 1.0 and 2.0 in a single update; each loop
    // end has to be reported.
    spine.Update(2.0f);  // two loop ends of the idle
    EXPECT_EQ(completes, (std::vector<std::string>{"push", "idle", "idle"}));

    spine.SetTimeScale(2.0f);
    const float before = spine.TrackTime();
    spine.Update(0.1f);
    // 0.1 s at double speed moves the track by 0.2 s.
    EXPECT_NEAR(spine.TrackTime() - before, 0.2f, 1e-4f);
    spine.SetSkin("skin_3");
    EXPECT_EQ(spine.Skin(), "skin_3");
}

// Reduced motion: half of a burst (a burst still shows) and half the flow.
TEST(SceneParticles, ReducedMotionEmitsHalf) {
    ParticleSettings settings;
    // Well above the 59 particles of the fullest case, so the cap does not distort the counts.
    settings.maxParticles = 200;
    settings.burst = 9;
    settings.rate = 100;
    settings.duration = 1;
    // Longer than the half second simulated below, so no particle dies and the growth in number
    // equals what was emitted.
    settings.lifetime = 5.0f;
    const auto alive = [&](bool reduced, int burst) {
        // The setting is global, so the lambda puts it back before returning and later tests start
        // with full motion.
        Motion::SetReduced(reduced);
        settings.burst = burst;
        Node n("n");
        auto& p = n.AddComponent<ParticleEffect>(settings, 7);
        p.Play();
        const int afterBurst = p.AliveCount();
        p.Update(0.5f);
        Motion::SetReduced(false);
        return std::pair{afterBurst, p.AliveCount() - afterBurst};
    };
    // A rate of 100 per second over 0.5 s gives 50, or 25 when reduced. A halved burst is rounded
    // up: 9 becomes 5, and 1 stays 1.
    EXPECT_EQ(alive(false, 9), (std::pair{9, 50}));
    EXPECT_EQ(alive(true, 9), (std::pair{5, 25}));
    EXPECT_EQ(alive(true, 1), (std::pair{1, 25}));
}

TEST(SceneParticles, SameSeedSameParticlesAndTheyDieOut) {
    ParticleSettings settings;
    settings.burst = 10;
    settings.lifetime = 0.5f;
    Node a("a"), b("b");
    auto& pa = a.AddComponent<ParticleEffect>(settings, 42);
    auto& pb = b.AddComponent<ParticleEffect>(settings, 42);
    pa.Play();
    pb.Play();
    // Ten steps make 0.2 s, less than the 0.5 s lifetime, so the full burst is still alive when
    // the two effects are compared.
    for (int i = 0; i < 10; ++i) {
        pa.Update(0.02f);
        pb.Update(0.02f);
    }
    ASSERT_EQ(pa.AliveCount(), 10);
    for (int i = 0; i < pa.AliveCount(); ++i) {
        // Compared exactly: equal seeds and equal time steps must lead to the same numbers, with
        // no tolerance needed.
        EXPECT_EQ(pa.ParticleAt(i).position.x, pb.ParticleAt(i).position.x);
        EXPECT_EQ(pa.ParticleAt(i).position.y, pb.ParticleAt(i).position.y);
    }
    // Brings the age to 0.6 s, past the lifetime. With the last particle gone, the effect also
    // stops counting as playing.
    pa.Update(0.4f);
    EXPECT_EQ(pa.AliveCount(), 0);
    EXPECT_FALSE(pa.IsPlaying());

    settings.maxParticles = 5;
    settings.rate = 100;
    settings.duration = 1;
    Node c("c");
    auto& pc = c.AddComponent<ParticleEffect>(settings, 1);
    pc.Play();
    // The burst asks for 10 particles and the flow for about 10 more, but there is room for only
    // 5.
    pc.Update(0.1f);
    EXPECT_EQ(pc.AliveCount(), 5);  // capped by its storage
}

TEST(SceneAudio, PlaysThroughAnAvailableBackendOnly) {
    // Records the clips it is asked to play; the other overrides exist only to satisfy the
    // interface.
    struct FakeAudio : IAudioBackend {
        bool available = true;
        std::vector<int> played;
        bool IsAvailable() const override { return available; }
        int LoadClip(std::span<const int16_t>) override { return 0; }
        void PlayClip(int clip) override { played.push_back(clip); }
        void PlayMusic(int, bool) override {}
        void StopMusic() override {}
        bool IsMusicPlaying() const override { return false; }
    };
    FakeAudio audio;
    Node node("n");
    auto& source = node.AddComponent<AudioSource>(&audio, 7);
    EXPECT_TRUE(source.Play());
    source.SetMute(true);
    EXPECT_FALSE(source.Play());
    source.SetMute(false);
    // Changed after the source was built, so availability has to be asked at each play and not
    // remembered from the start.
    audio.available = false;
    EXPECT_FALSE(source.Play());
    // A source without a backend refuses to play instead of failing.
    source.SetBackend(nullptr);
    EXPECT_FALSE(source.Play());
    // Only the first call got through, so a refused play must not reach the backend.
    EXPECT_EQ(audio.played, (std::vector<int>{7}));
}

// --- Pools ----------------------------------------------------------------------

struct PooledView : Component {
    // The last id starts at -1, so an id passed by a spawn can be told from none.
    int spawned = 0, despawned = 0, lastId = -1;
    Pool<PooledView>* pool = nullptr;
    // Receives the argument given to Spawn and the pool it came from, which lets an item return
    // itself later.
    void OnSpawned(int id, Pool<PooledView>& from) {
        ++spawned;
        lastId = id;
        pool = &from;
    }
    void OnDespawned() { ++despawned; }
};

TEST(ScenePool, ReusesItemsAndCallsTheirCallbacks) {
    Scene scene;
    Node& parent = scene.World().CreateChild("pool");
    int built = 0;
    // The factory hangs each item below the node it is given. It returns a reference, so the item
    // belongs to the node tree and not to the caller.
    Pool<PooledView> pool(parent, 2, [&](Node& p) -> PooledView& {
        ++built;
        return p.CreateChild("view").AddComponent<PooledView>();
    });
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.CountIdle(), 2u);
    // Items waiting in the pool are inactive, so they are neither updated nor drawn.
    EXPECT_FALSE(parent.Child(0).ActiveSelf());

    PooledView& a = pool.Spawn(5);
    EXPECT_TRUE(a.GetNode().ActiveSelf());
    EXPECT_EQ(a.lastId, 5);
    EXPECT_EQ(a.pool, &pool);
    Node& elsewhere = scene.World().CreateChild("line");
    // Users may move an item elsewhere in the tree; returning it puts it back under the pool's own
    // node.
    a.GetNode().SetParent(elsewhere);
    pool.Despawn(a);
    EXPECT_EQ(a.despawned, 1);
    EXPECT_FALSE(a.GetNode().ActiveSelf());
    EXPECT_EQ(a.GetNode().Parent(), &parent);
    // The item is idle already. Accepting it twice could hand one object to two users later on.
    EXPECT_THROW(pool.Despawn(a), std::logic_error);

    // Two items are idle at this point, and the one returned last is handed out.
    PooledView& again = pool.Spawn(6);
    EXPECT_EQ(&again, &a);  // the idle one comes back first
    pool.Spawn(7);
    pool.Spawn(8);  // beyond the initial size: one more is built
    // Ids 6 and 7 use up the two items built at the start, and 8 finds none idle, so the factory
    // runs a third time.
    EXPECT_EQ(built, 3);
    EXPECT_EQ(pool.CountActive(), 3u);

    // Built outside the pool, so it cannot be returned to it; the pool rejects items it did not
    // create.
    PooledView stranger;
    EXPECT_THROW(pool.Despawn(stranger), std::logic_error);
}

}  // namespace
}  // namespace rf
