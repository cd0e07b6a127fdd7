#pragma once

#include <array>
#include <functional>

#include "engine/render/IRenderer.h"

namespace rf {

class IEffectPlayer;
class Node;
class Scene;
class Sprite;

// A collect made visible: coins fly from where the player collected to the
// wallet's coin, one after another on a curve, each bumping the wallet as
// it lands. The coins are made once; a flight takes nothing from the heap.
class CollectCoins {
public:
    static constexpr int kCoins = 14;
    // One coin's way, and the gap between two coins' starts.
    static constexpr float kFlightSeconds = 0.6f;
    static constexpr float kStagger = 0.045f;
    static constexpr float kSeconds = kFlightSeconds + kStagger * (kCoins - 1);

    // `wallet` is the coin they land on; the coins lie on `canvas`, over
    // everything built before them.
    CollectCoins(Scene& scene, Node& canvas, Node& wallet, IEffectPlayer& effects);
    CollectCoins(const CollectCoins&) = delete;
    CollectCoins& operator=(const CollectCoins&) = delete;

    // A new flight from `from` (any node: its centre); one in the air starts
    // again from there.
    void Fly(const Node& from);
    void Update(float deltaSeconds);

    bool IsFlying() const { return _flying; }
    // How far the wallet has counted: 0 until the first coin lands, 1 once
    // the last has.
    float Progress() const;
    int Landed() const { return _landed; }
    Node& Coin(int i) const { return *_coins[static_cast<std::size_t>(i)]; }
    // Called as each coin lands (the wallet's bump).
    std::function<void()> onLanded;

private:
    Vec2 CanvasCentre(const Node& node) const;
    void Place(int i, float t);

    Scene& _scene;
    Node& _wallet;
    IEffectPlayer& _effects;
    std::array<Node*, kCoins> _coins{};
    std::array<bool, kCoins> _done{};
    Vec2 _from{};
    Vec2 _to{};
    float _time = 0.0f;
    int _landed = 0;
    bool _flying = false;
};

}  // namespace rf
