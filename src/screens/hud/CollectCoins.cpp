/*
 * Flies a fixed set of coin nodes from one node to the wallet and reports each landing. The
 * constructor builds the coins hidden; Fly fixes both end points in canvas coordinates and resets
 * the clock; Update then shows, moves and hides the coins until the last has landed. Progress
 * reads the same clock, so the wallet's count keeps step with the landings.
 */
#include "screens/hud/CollectCoins.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/IEffectPlayer.h"
#include "screens/art/HudArt.h"

namespace rf {

namespace {

constexpr float kCoinSize = 90.0f;

float EaseIn(float t) {
    return t * t;
}

}  // namespace

CollectCoins::CollectCoins(Scene& scene, Node& canvas, Node& wallet, IEffectPlayer& effects)
    : _scene(scene), _wallet(wallet), _effects(effects) {
    for (int i = 0; i < kCoins; ++i) {
        Node& coin = canvas.CreateChild("CollectCoin" + std::to_string(i));
        coin.SetSize({kCoinSize, kCoinSize});
        coin.AddComponent<Sprite>(std::string(HudArt::kCoin));
        coin.SetActive(false);
        _coins[static_cast<std::size_t>(i)] = &coin;
    }
}

// Takes the middle of the node's rectangle rather than its origin, then goes through screen space,
// because the node need not share the coins' parent.
Vec2 CollectCoins::CanvasCentre(const Node& node) const {
    const Vec2 min = node.RectMin();
    const Vec2 size = node.Size();
    const Vec2 screen = _scene.NodeToScreen(node).Apply({min.x + size.x * 0.5f, min.y + size.y * 0.5f});
    return _scene.ScreenToCanvas(screen);
}

void CollectCoins::Fly(const Node& from) {
    _from = CanvasCentre(from);
    _to = CanvasCentre(_wallet);
    _time = 0.0f;
    _landed = 0;
    _done.fill(false);
    _flying = true;
    for (int i = 0; i < kCoins; ++i) {
        Node& coin = Coin(i);
        coin.SetActive(false);
        // Above the popups and the HUD built before.
        coin.SetAsLastSibling();
    }
}

float CollectCoins::Progress() const {
    if (!_flying) return _landed == kCoins ? 1.0f : 0.0f;
    // Counts from the first landing at 0.6 s to the last at 1.185 s, so at 0.8925 s it gives 0.5.
    return std::clamp((_time - kFlightSeconds) / (kSeconds - kFlightSeconds), 0.0f, 1.0f);
}

void CollectCoins::Place(int i, float t) {
    Node& coin = Coin(i);
    // Each coin leaves a little to one side and curves in: a spray, not a
    // queue.
    const float side = (static_cast<float>(i % 5) - 2.0f) * 70.0f;
    const float lift = 140.0f + static_cast<float>((i * 37) % 60);
    const float e = EaseIn(t);
    // Zero at both ends and 1 at t = 0.5, so the offsets vanish at the start and the coin lands
    // exactly on _to.
    const float bend = 4.0f * t * (1.0f - t);
    const float x = _from.x + (_to.x - _from.x) * e + side * bend;
    const float y = _from.y + (_to.y - _from.y) * e + lift * bend;
    coin.SetLocalPosition(x, y);
    coin.SetLocalScale(1.0f - 0.35f * t);
}

void CollectCoins::Update(float deltaSeconds) {
    if (!_flying) return;
    _time += deltaSeconds;
    for (int i = 0; i < kCoins; ++i) {
        // Each coin runs on its own delayed clock: coin 2 starts at 0.09 s, so at 0.39 s its t is
        // 0.5.
        const float t = (_time - kStagger * static_cast<float>(i)) / kFlightSeconds;
        Node& coin = Coin(i);
        if (t <= 0.0f) continue;
        if (t >= 1.0f) {
            // A landed coin keeps t >= 1 in later frames; the flag stops it from being counted
            // again.
            if (!_done[static_cast<std::size_t>(i)]) {
                _done[static_cast<std::size_t>(i)] = true;
                coin.SetActive(false);
                ++_landed;
                // A few coins' clink, not a roar.
                if (i % 4 == 0) _effects.PlaySound(Audio::coin);
                if (onLanded) onLanded();
            }
            continue;
        }
        // Reduced motion: every other coin flies; the rest land unseen,
        // so the wallet counts the same.
        if (Motion::Reduced() && i % 2 == 1) continue;
        if (!coin.ActiveSelf()) coin.SetActive(true);
        Place(i, t);
    }
    if (_landed == kCoins) _flying = false;
}

}  // namespace rf
