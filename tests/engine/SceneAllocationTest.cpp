/*
 * Builds a busy scene of about 200 nodes with sprites, tweens, particles, animations, texts and
 * buttons, then runs 600 frames and expects no heap allocation at all. Each frame sends one
 * pointer event and a key press, updates the scene and draws it. A warm-up runs first, so that
 * growing buffers do their allocating outside the measured stretch. Triangle and click counts over
 * the same stretch show that the frames were not empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#define RF_MALLOC_COUNTER_ELSEWHERE
#include "MallocCounter.h"
#include "SceneTestRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Animator.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"

namespace rf {
namespace {

// A per-frame text change the way a money label does it.
struct Counter : Component {
    // Has to be set before the first frame, since Update uses it without a check.
    Text* text = nullptr;
    int value = 0;
    // A fixed buffer keeps the formatting itself off the heap. The longest text is 22 characters
    // plus the terminator, well within 32.
    char buffer[32] = {};
    void Update(float) override {
        // The 120 warm-up frames already reach three digits and the remainder never has more, so
        // the text does not grow while allocations are counted.
        std::snprintf(buffer, sizeof buffer, "<link=\"m\">%d</link> $", ++value % 1000);
        text->SetText(buffer);
    }
};

TEST(SceneAllocation, WarmFramesOfABusySceneAllocateNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    // The counter must see an allocation, or the zero below means nothing.
    ASSERT_GT(test::MallocsDuring([] { std::string s(200, 'x'); }), 0);

    ArtRegistry art;
    art.Register("ball", [](Shapes& s, const Affine2&, Vec2 size, Color tint, float) {
        s.Circle({0, 0}, size.x * 0.5f, tint);
        s.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y * 0.3f, 4, Color{0, 0, 0, 255});
    });
    art.RegisterAnimated("worker", [](Shapes& s, const Affine2&, Vec2 size, Color tint, float, const ArtPose& p) {
        s.Ring({0, 0}, size.x * 0.3f, size.x * 0.5f, tint);
        s.Arc({0, 0}, 0, size.x * 0.2f, 0, 360.0f * p.time, tint);
    });

    Scene scene;
    test::CountingRenderer renderer;
    SceneRenderer sceneRenderer(renderer, &art);
    scene.Camera().SetOrthographicSize(OrthographicCamera::SizeToFitWidth(10, 1080, 1920));

    std::vector<TweenHandle> tweens;
    // 150 world nodes: pictures, some animated, some tweened, a few effects.
    for (int i = 0; i < 150; ++i) {
        Node& n = scene.World().CreateChild("w");
        // Lays the nodes out in 10 columns, x from -5 to 4, and 15 rows, y from -7 to 7.
        n.SetLocalPosition({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 7.0f, 0});
        n.SetSize({0.8f, 0.8f});
        n.AddComponent<Sprite>("ball");
        n.SetRaycastTarget(true);
        // Of the 150 nodes, 15 get an animation, 30 a tween and 6 a particle effect.
        if (i % 10 == 0) {
            auto& spine = n.AddComponent<SpineAnimation>("worker");
            spine.DefineAnimation("push", 0.667f);
            spine.DefineAnimation("idle", 1.0f);
            spine.SetAnimation(0, "idle", true);
        }
        if (i % 5 == 0) {
            tweens.push_back(scene.Tweens().Move(n, {0, 3, 0}, 0.7f, {.loops = -1, .loopType = LoopType::Yoyo}));
        }
        if (i % 25 == 0) {
            ParticleSettings settings;
            settings.rate = 30;
            settings.loop = true;
            // The index is the seed, so the effects differ from each other but repeat from run to
            // run.
            n.AddComponent<ParticleEffect>(settings, static_cast<uint32_t>(i)).Play();
        }
    }
    // 50 canvas nodes: a popup with a fading group, buttons, texts, an animator.
    Node& popup = scene.Canvas().CreateChild("Popup");
    popup.SetSize({1125, 2000});
    popup.SetRaycastTarget(true);
    auto& group = popup.AddComponent<CanvasGroup>();
    tweens.push_back(scene.Tweens().Fade(group, 0.2f, 0.5f, {.loops = -1, .loopType = LoopType::Yoyo}));
    auto& animator = popup.AddComponent<Animator>();
    AnimationClip pulse{"Pulse", 1.0f, true, {}};
    // Names a child that does not exist yet; Play is called only after the loop below has created
    // it.
    pulse.tracks.push_back({"Button0", AnimatedProperty::Scale, {{0, {1, 1}}, {0.5f, {1.2f, 1.2f}}, {1, {1, 1}}}});
    animator.AddClip(std::move(pulse));
    int clicks = 0;
    // With the popup itself this makes 50 canvas nodes: 25 buttons at even indices and 24 labels
    // at odd ones.
    for (int i = 0; i < 49; ++i) {
        Node& n = popup.CreateChild(i % 2 == 0 ? "Button" + std::to_string(i) : "Label");
        n.SetLocalPosition(static_cast<float>(i % 7) * 150.0f - 450.0f, static_cast<float>(i / 7) * 200.0f - 600.0f);
        n.SetSize({140, 90});
        if (i % 2 == 0) {
            n.AddComponent<Sprite>("ball");
            n.AddComponent<Button>().AddListener([&] { ++clicks; });
        } else {
            auto& text = n.AddComponent<Text>("0");
            text.SetFontSize(30);
            n.AddComponent<Counter>().text = &text;
        }
    }
    animator.Play("Pulse");

    // Comes before CanvasToScreen, whose result depends on the screen size.
    scene.SetScreenSize(renderer.OutputWidth(), renderer.OutputHeight());
    // The centre of Button0: index 0 gives column 0 and row 0, so x is -450 and y is -600.
    const Vec2 button0 = scene.CanvasToScreen({-450, -600});
    auto frame = [&](int i) {
        // Press, a two-pixel move and release take three frames and make one click.
        if (i % 3 == 0) {
            scene.PointerDown(0, button0);
        } else if (i % 3 == 1) {
            scene.PointerMove(0, {button0.x + 2, button0.y});
        } else {
            scene.PointerUp(0, {button0.x + 2, button0.y});
        }
        // Released again after the update, so each frame sees a new press and not a key repeat.
        scene.Keys().Press(Key::Escape);
        scene.Update(1.0f / 60.0f);
        scene.Keys().Release(Key::Escape);
        sceneRenderer.Draw(scene, Color{40, 40, 60, 255});
    };
    for (int i = 0; i < 120; ++i) frame(i);  // warm-up: buffers grow to size

    const long triangles = renderer.triangles;
    const int clicksBefore = clicks;
    const long allocations = test::MallocsDuring([&] {
        // The count restarts at 0. The warm-up's 120 frames are a multiple of 3, so it ended on a
        // release and this run starts with a press.
        for (int i = 0; i < 600; ++i) frame(i);
    });
    EXPECT_EQ(allocations, 0);
    // The frames did real work.
    EXPECT_GT(renderer.triangles - triangles, 600 * 150);
    // 600 frames at three per click.
    EXPECT_EQ(clicks - clicksBefore, 200);
    EXPECT_GT(renderer.texts, 0);
}

}  // namespace
}  // namespace rf
