/*
 * Builds the yard's node tree once, in the constructor, and moves it every frame in Update. The
 * backdrop, the rocket, the builder and the crowd all hang under one root node, so hiding or
 * destroying that root covers the lot. The view keeps plain pointers to the nodes and components
 * it animates or hands out, which makes them good only while the root lives. Drawing order comes
 * from sorting layers and orders first, then from the local depth of each picture.
 */
#include "world/yard/YardViews.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "state/PlayerData.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "world/art/ParticlePresets.h"
#include "world/art/YardArt.h"
#include "world/yard/MinionSpawner.h"
#include "world/yard/PlaygroundPresenter.h"
#include "world/yard/VexmorPresenter.h"

namespace rf {

namespace {

// Depths in the yard's layer: larger is farther and drawn first.
constexpr float kRocketDepth = YardLayout::kRocketBase;

// Position is local to `parent`, and the returned reference is to a node the parent owns, so
// callers may keep its address as long as the parent lives.
Node& SpriteNode(Node& parent, const char* name, const char* art, Vec2 size, Vec3 position, int layer, int order = 0) {
    Node& node = parent.CreateChild(name);
    node.SetSize(size);
    node.SetLocalPosition(position);
    node.SetSorting(layer, order);
    node.AddComponent<Sprite>(art);
    return node;
}

struct CloudPlace {
    float x, y, scale, speed;
};
// The member arrays for clouds and their speeds have five slots too and are filled by this table's
// index, so a sixth row needs them enlarged as well.
constexpr std::array<CloudPlace, 5> kClouds{{
    {-3.6f, 12.0f, 1.15f, 0.12f},
    {1.4f, 13.2f, 0.9f, 0.08f},
    {2.4f, 9.4f, 1.0f, 0.15f},
    {-0.6f, 10.6f, 0.75f, 0.1f},
    {4.6f, 7.4f, 0.65f, 0.18f},
}};

}  // namespace

// BuildBackdrop and BuildRocket both hang nodes on `_root`, so it is created first; BuildRocket
// sets `_playground`, which the last step connects to the rocket build.
YardViews::YardViews(PlayerData& data, RocketBuild& rocket, Scene& scene, IEffectPlayer& effects, CameraShake& shake,
                     uint32_t seed)
    : _scene(scene), _effects(effects), _shake(shake) {
    _root = &scene.World().CreateChild(kRootName);
    BuildBackdrop();
    BuildRocket();

    Node& builder = _root->CreateChild("Builder");
    builder.SetSize({0.95f, 1.35f});
    builder.SetPivot({0.5f, 0.0f});
    // The pivot is at the feet, so the position is where the builder stands. Depth repeats the
    // ground height: whoever stands higher up the yard is farther away and drawn first.
    builder.SetLocalPosition({YardLayout::kBuilderX, YardLayout::kBuilderY, YardLayout::kBuilderY});
    builder.SetSorting(YardLayout::kYardSortingLayer, 0);
    auto& skeleton = builder.AddComponent<SpineAnimation>("rocket_builder");
    _builder = &builder.AddComponent<VexmorPresenter>(skeleton);

    // The crowd sits on the yard's tap area: the ground band and a little
    // sky above it.
    Node& crowd = _root->CreateChild("Minions");
    const float tapHeight = 3.2f;
    crowd.SetSize({WorldLayout::kWorldWidth, tapHeight});
    // The node keeps its default position, so the pivot alone places the tap area: its bottom edge
    // lies pivot times height below the origin, which is exactly kYardGround.
    crowd.SetPivot({0.5f, -WorldLayout::kYardGround / tapHeight});
    crowd.SetRaycastTarget(true);
    crowd.SetSorting(YardLayout::kBackdropSortingLayer, 0);
    _spawner = &crowd.AddComponent<MinionSpawner>(data, effects, scene.Camera(), seed);
    // The callback reads `_spawner` through this object when a tap comes, so the view must stay at
    // one address while the node exists.
    crowd.AddComponent<WorldTapTarget>([this] { _spawner->HandleTap(); });

    _playground->Construct(data, rocket, shake, effects);
}

YardViews::~YardViews() {
    if (_root != nullptr) _root->Destroy();
}

void YardViews::BuildBackdrop() {
    // The sky starts behind the hills: the ground covers what lies lower.
    const LayoutRect sky = WorldLayout::Sky();
    // The ground picture reaches kWalkTop + 0.55, so a sky starting at kWalkTop + 0.3 leaves an
    // overlap of 0.25 and no gap at the horizon.
    const float skyBottom = YardLayout::kWalkTop + 0.3f;
    const float skyHeight = sky.Top() - skyBottom;
    const int layer = YardLayout::kBackdropSortingLayer;
    Node& back = _root->CreateChild("Backdrop");
    SpriteNode(back, "Sky", "yard_sky", {sky.width, skyHeight}, {0.0f, skyBottom + skyHeight * 0.5f, 0.0f}, layer, -10);
    _sun = &SpriteNode(back, "Sun", "yard_sun", {3.4f, 3.4f}, {3.7f, 10.6f, 0.0f}, layer, -9);
    for (std::size_t i = 0; i < kClouds.size(); ++i) {
        const CloudPlace& c = kClouds[i];
        _clouds[i] =
            &SpriteNode(back, "Cloud", "yard_cloud", {2.6f * c.scale, 1.1f * c.scale}, {c.x, c.y, 0.0f}, layer, -8);
        _cloudSpeed[i] = c.speed;
    }
    const float ground = WorldLayout::kYardGround;
    const float groundHeight = YardLayout::kWalkTop - ground + 0.55f;
    // The centre is half the height, 1.2, above the ground's top edge, less 0.45: that strip of
    // the hills stays hidden behind the ground, which has the higher order.
    SpriteNode(back, "Hills", "yard_hills", {WorldLayout::kWorldWidth, 2.4f},
               {0.0f, ground + groundHeight + 1.2f - 0.45f, 0.0f}, layer, -7);
    SpriteNode(back, "Ground", "yard_ground", {WorldLayout::kWorldWidth, groundHeight},
               {0.0f, ground + groundHeight * 0.5f, 0.0f}, layer, -6);
}

void YardViews::BuildRocket() {
    const int layer = YardLayout::kYardSortingLayer;
    Node& rocket = _root->CreateChild("Rocket");
    rocket.SetLocalPosition({YardLayout::kRocketX, YardLayout::kRocketBase, kRocketDepth});
    rocket.SetSorting(layer, 0);

    // All the rocket's pictures share one layer and order, so the small local depths decide: pad
    // 0.03, outline 0.02, scaffolding 0.01, stages 0, from back to front.
    SpriteNode(rocket, "Pad", "rocket_pad", {3.6f, 0.55f}, {0.0f, -0.1f, 0.03f}, layer);
    Node& stroke = SpriteNode(rocket, "Stroke", "rocket_stroke", {3.1f, YardArt::kRocketHeight},
                              {0.0f, YardArt::kRocketHeight * 0.5f, 0.02f}, layer);

    PlaygroundPresenter::Parts parts;
    parts.stroke = &stroke;
    for (int k = 0; k < YardArt::kStageCount; ++k) {
        const YardArt::StageBox& box = YardArt::kStages[static_cast<std::size_t>(k)];
        // Picture names count from 1 while the arrays count from 0: k = 0 takes rocket_stage_1.
        const std::string art = "rocket_stage_" + std::to_string(k + 1);
        // Scaffolding behind the body, the stage picture in front of it.
        Node& stair = SpriteNode(rocket, "Stairs", "rocket_scaffold", {YardArt::kScaffoldWidth, box.Height()},
                                 {0.0f, box.CenterY(), 0.01f}, layer);
        Node& stage =
            SpriteNode(rocket, "Stage", art.c_str(), {box.width, box.Height()}, {0.0f, box.CenterY(), 0.0f}, layer);
        parts.stairs[static_cast<std::size_t>(k)] = &stair;
        parts.stages[static_cast<std::size_t>(k)] = &stage;
    }

    // The burst: gold sparks, white smoke and confetti.
    Node& burst = rocket.CreateChild("StageCompleteEffect");
    burst.SetSorting(layer, 10);
    _burstEffects[0] = &burst.CreateChild("Smoke").AddComponent<ParticleEffect>(ParticlePresets::StageSmoke(), 11);
    _burstEffects[1] = &burst.CreateChild("Sparks").AddComponent<ParticleEffect>(ParticlePresets::StageSparks(), 12);
    _burstEffects[2] =
        &burst.CreateChild("Confetti").AddComponent<ParticleEffect>(ParticlePresets::StageConfetti(), 13);
    for (std::size_t i = 0; i < burst.ChildCount(); ++i) burst.Child(i).SetSorting(layer, 10);
    parts.burst = &burst;
    // Parts holds only a span, so the effects sit in a member array that outlasts this function.
    parts.burstEffects = _burstEffects;

    _playground = &rocket.AddComponent<PlaygroundPresenter>(parts, _scene.Tweens());
}

bool YardViews::IsOnScreen() const {
    const OrthographicCamera& camera = _scene.Camera();
    // A margin for the shake's tilt and the rocket's burst.
    const float half = camera.OrthographicSize() + 1.0f;
    const float y = camera.Position().y;
    // Nothing lies above the yard but the sky a launch flies into, which is
    // the yard's too.
    return y + half >= WorldLayout::kYardGround - 0.5f;
}

// The ticks come before the visibility switch and don't depend on it, so the crowd, clouds and sun
// keep moving while the yard is hidden.
void YardViews::Update(float dt) {
    _spawner->Tick(dt);
    _builder->Tick();

    _time += dt;
    // The widest cloud is 2.6 * 1.15 = 2.99 across, half of it about 1.5, so at 1.8 past the edge
    // it has left the world's width before it jumps to the other side.
    const float wrap = WorldLayout::kWorldWidth * 0.5f + 1.8f;
    for (std::size_t i = 0; i < _clouds.size(); ++i) {
        Node& cloud = *_clouds[i];
        Vec3 p = cloud.LocalPosition();
        p.x += _cloudSpeed[i] * dt;
        if (p.x > wrap) p.x = -wrap;
        cloud.SetLocalPosition(p);
    }
    // Four degrees a second makes one turn in 90 seconds; the remainder keeps the angle below 360.
    _sun->SetLocalRotation(std::fmod(_time * 4.0f, 360.0f));
    _root->SetActive(IsOnScreen());
}

}  // namespace rf
