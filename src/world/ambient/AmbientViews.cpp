/*
 * Builds the ambient pieces as nodes under the scene's world and wires their pictures, animations,
 * sounds and taps together. The constructor does this once: first a window subtree, then an
 * underground subtree whose children sit relative to its root, so Update has only that root to
 * move. The pieces are reached afterwards through plain pointers kept here. The tap actions of the
 * window and the mole capture this object, so it must live as long as they can be tapped.
 */
#include "world/ambient/AmbientViews.h"

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "world/ambient/AlligatorHelper.h"
#include "world/ambient/AmbientArt.h"
#include "world/ambient/AnimalPresenter.h"
#include "world/ambient/UndergroundPresenter.h"
#include "world/ambient/WindowPresenter.h"

namespace rf {

namespace {

// `at` is relative to the parent, so whatever is placed under the window or the underground moves
// with it.
Node& Place(Node& parent, const char* name, Vec2 at, Vec2 size) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    return node;
}

// Both halves are needed: the raycast flag lets a tap land on the node, the component carries the
// action.
void Tappable(Node& node, std::function<void()> onTap) {
    node.SetRaycastTarget(true);
    node.AddComponent<WorldTapTarget>(std::move(onTap));
}

}  // namespace

AmbientViews::AmbientViews(Scene& scene, IEffectPlayer& effects, const AmbientRandom& random) {
    Node& world = scene.World();

    _window = &Place(world, "Window", {kWindowX, kWindowY}, {1.6f, 1.0f});
    _window->AddComponent<Sprite>(std::string(AmbientArt::kWindow));
    Node& shadowNode = Place(*_window, "Shadow", {0.0f, -0.04f}, {1.35f, 0.84f});
    auto& shadow = shadowNode.AddComponent<SpineAnimation>(std::string(AmbientArt::kShadow));
    shadow.DefineAnimation(std::string(AmbientArt::kShadowAnimation), AmbientArt::kShadowSeconds);
    Place(*_window, "Bars", {0.0f, 0.0f}, {1.6f, 1.0f}).AddComponent<Sprite>(std::string(AmbientArt::kWindowBars));
    _windowPresenter = &_window->AddComponent<WindowPresenter>(
        shadow, effects, std::array<Audio, 4>{Audio::minion_1, Audio::minion_2, Audio::minion_3, Audio::minion_4},
        random);
    Tappable(*_window, [this] { _windowPresenter->OnTap(); });
    // On the warehouse's wall, above its background.
    _window->SetSorting(WorldLayout::kWarehouseSortingLayer, kWindowOrder);
    // With the window picture at 40, the silhouette gets 41 and the bars 42, so the bars cover the
    // silhouette.
    for (std::size_t i = 0; i < _window->ChildCount(); ++i)
        _window->Child(i).SetSorting(WorldLayout::kWarehouseSortingLayer, kWindowOrder + 1 + static_cast<int>(i));

    _underground = &Place(world, "Underground", {0.0f, 0.0f}, {0.0f, 0.0f});
    Node& soil = Place(*_underground, "Soil", {0.0f, 0.0f}, {WorldLayout::kWorldWidth + 0.4f, 23.0f});
    // With the pivot on its top edge the soil hangs 23 units down from the underground's root.
    soil.SetPivot({0.5f, 1.0f});
    soil.AddComponent<Sprite>(std::string(AmbientArt::kSoil));
    Place(*_underground, "Burrow", {-1.1f, -1.75f}, {6.6f, 2.1f})
        .AddComponent<Sprite>(std::string(AmbientArt::kBurrow));

    std::vector<SpineAnimation*> sleepers;
    const Vec2 spots[] = {{-2.55f, -1.85f}, {0.4f, -1.9f}};
    for (int i = 0; i < 2; ++i) {
        Node& node = Place(*_underground, i == 0 ? "Alligator1" : "Alligator2", spots[i], {2.7f, 1.2f});
        auto& anim = node.AddComponent<SpineAnimation>(std::string(AmbientArt::kAlligator));
        anim.DefineAnimation(std::string(AmbientArt::kAlligatorAction), AmbientArt::kAlligatorSeconds);
        anim.SetSkin(i == 0 ? "1" : "2");
        sleepers.push_back(&anim);
        AlligatorHelper& helper = node.AddComponent<AlligatorHelper>(effects, Audio::character_tap);
        _alligators[i] = &helper;
        // The capture refers to the component itself, not to this turn's local name, so it stays
        // valid after the loop.
        Tappable(node, [&helper] { helper.OnTap(); });
    }
    _undergroundPresenter = &_underground->AddComponent<UndergroundPresenter>(
        std::move(sleepers), std::string(AmbientArt::kAlligatorAction), random);

    Node& mole = Place(*_underground, "Mole", {3.0f, -1.2f}, {1.1f, 1.1f});
    auto& moleAnim = mole.AddComponent<SpineAnimation>(std::string(AmbientArt::kMole));
    moleAnim.DefineAnimation(std::string(AmbientArt::kMoleIdle), AmbientArt::kMoleSeconds);
    // No presenter drives this animation, so its loop starts here; the alligators' actions are
    // left to UndergroundPresenter.
    moleAnim.SetAnimation(0, AmbientArt::kMoleIdle, true);
    _mole = &mole.AddComponent<AnimalPresenter>(effects, Audio::minion_6);
    Tappable(mole, [this] { _mole->OnTap(); });
}

void AmbientViews::Update(int lineCount) {
    // The count starts at -1, so the first call with a real count places the underground, which
    // sits at the origin until then.
    if (lineCount == _lineCount) return;
    _lineCount = lineCount;
    _underground->SetLocalPosition(0.0f, WorldLayout::Underground(lineCount).Top());
}

}  // namespace rf
