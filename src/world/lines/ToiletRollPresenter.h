#pragma once

#include <functional>
#include <random>

#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Vec3.h"

namespace rf {

class SpecialRoll;
class Sprite;
class WorldTapTarget;

// One unit on a line's conveyor: a small minion that slides toward the
// conveyor's end with the line's cycle, drops off at the cycle's end and may
// carry the special roll on offer. The line view drives it every frame with
// PlayAnimation; its fall runs on Tick.
class ToiletRollPresenter final : public Component {
public:
    using RollPool = Pool<ToiletRollPresenter>;

    // The period at which the units move one conveyor length per cycle.
    static constexpr float kBasePeriod = 5.0f;
    static constexpr float kFallSeconds = 0.583f;
    static constexpr Vec2 kSize{0.78f, 0.95f};

    // A new unit on a child of `parent`, with its picture and tap target.
    static ToiletRollPresenter& Create(Node& parent);

    // Pool callbacks: a random look of three.
    void OnSpawned(RollPool& pool);
    void OnDespawned() {}
    void SetLookRandom(std::minstd_rand& random) { _random = &random; }

    // Spacing: conveyor length x period / 5.
    void CalculateShift(float period);
    // Places the unit for cycle progress p at queue index i, or starts its
    // fall when the cycle has ended (front unit only).
    void PlayAnimation(float progress, int index);
    // The fall: drops into the basket, then after kFallSeconds runs
    // OnStartFallingAnimation, OnFellWithSpecialRoll when still carrying one,
    // and returns to the pool.
    void Tick(float dt);
    // Back to the pool, reset.
    void Dispose();

    // Run when the fall starts (the line view advances its queue).
    std::function<void()> OnDispose;
    // Run once when the fall has ended, then cleared.
    std::function<void()> OnStartFallingAnimation;
    // Set by the factory: a tap while carrying a special roll, and a fall
    // that ended with the roll still on board.
    std::function<void(ToiletRollPresenter&)> onSpecialTap;
    std::function<void(ToiletRollPresenter&)> onFellWithSpecialRoll;

    Vec3 startPoint;
    Vec3 endPoint;

    // The special roll carried (null: none), shown in `tint`.
    void SetSpecialRoll(const SpecialRoll* roll, Color tint);
    const SpecialRoll* CarriedSpecialRoll() const { return _specialRoll; }
    bool IsSpecialLookShown() const;
    // The tap on the unit (its world tap target calls it).
    void HandleTap();

    float LastProgress() const { return _lastProgress; }
    float Shift() const { return _shift; }
    bool IsFalling() const { return _isFallingAnim; }
    int Look() const { return _look; }

private:
    void SetupSpecialRollView(bool show);
    void UpdateVisibility();

    RollPool* _pool = nullptr;
    std::minstd_rand* _random = nullptr;
    Sprite* _sprite = nullptr;
    Sprite* _special = nullptr;
    WorldTapTarget* _tap = nullptr;
    const SpecialRoll* _specialRoll = nullptr;
    float _lastProgress = 0.0f;
    float _shift = 7.0f;
    bool _isFallingAnim = false;
    float _fallTime = 0.0f;
    int _look = 1;
    char _lookName[16] = {};
};

}  // namespace rf
