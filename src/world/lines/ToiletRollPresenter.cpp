/*
 * Moves one unit along the conveyor and through its fall. PlayAnimation places it from the cycle's
 * progress and its queue index, and starts the fall when the front unit's cycle wraps; Tick then
 * plays the fall, runs the callbacks and calls Dispose. The special roll it carries is kept apart
 * from its look: the look goes off when the fall starts, but the roll stays tappable until the
 * unit is disposed.
 */
#include "world/lines/ToiletRollPresenter.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "world/WorldTapTarget.h"
#include "world/art/LineArt.h"

namespace rf {

ToiletRollPresenter& ToiletRollPresenter::Create(Node& parent) {
    Node& node = parent.CreateChild("Roll");
    node.SetSize(kSize);
    // The pivot is at the bottom centre, so positions refer to the unit's foot and the fall tips
    // it around that point.
    node.SetPivot({0.5f, 0.0f});
    auto& roll = node.AddComponent<ToiletRollPresenter>();
    Node& special = node.CreateChild("Special");
    special.SetSize({kSize.y * 1.25f, kSize.y * 1.25f});
    special.SetLocalPosition(0.0f, kSize.y * 0.5f);
    roll._special = &special.AddComponent<Sprite>(std::string(LineArt::kRollSpecial));
    special.SetActive(false);
    Node& body = node.CreateChild("Body");
    body.SetSize(kSize);
    body.SetPivot({0.5f, 0.0f});
    roll._sprite = &body.AddComponent<Sprite>(std::string(LineArt::kRoll) + "1");
    roll._tap = &node.AddComponent<WorldTapTarget>([&roll] { roll.HandleTap(); });
    roll._tap->SetEnabled(false);
    return roll;
}

void ToiletRollPresenter::OnSpawned(RollPool& pool) {
    _pool = &pool;
    // The remainder 0 to 2 becomes look 1 to 3, so a draw of 7 gives look 2. Without a generator
    // it is look 1.
    _look = _random != nullptr ? static_cast<int>((*_random)() % 3) + 1 : 1;
    std::snprintf(_lookName, sizeof _lookName, "%.*s%d", static_cast<int>(LineArt::kRoll.size()), LineArt::kRoll.data(),
                  _look);
    if (_sprite != nullptr) _sprite->SetArt(_lookName);
    GetNode().SetLocalRotation(0.0f);
}

void ToiletRollPresenter::CalculateShift(float period) {
    const float dx = endPoint.x - startPoint.x, dy = endPoint.y - startPoint.y, dz = endPoint.z - startPoint.z;
    // A conveyor 7 long with a period of 2.5 gives 2.5 / 5 * 7 = 3.5, so two units fit on the
    // belt.
    _shift = period / kBasePeriod * std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ToiletRollPresenter::PlayAnimation(float p, int i) {
    const float last = _lastProgress;
    // A unit that has made no progress yet has no cycle to finish, so a value past the end must
    // not make it fall.
    if (p > 1.0f && last == 0.0f) return;
    const bool wrapped = p > 1.0f || p < last;
    if (wrapped && i == 0 && !_isFallingAnim) {
        // Set before OnDispose runs, so a callback that leads back here cannot start the fall a
        // second time.
        _isFallingAnim = true;
        _fallTime = 0.0f;
        if (OnDispose) OnDispose();
        _lastProgress = 0.0f;
        GetNode().SetLocalPosition(endPoint);
        SetupSpecialRollView(false);
    } else if (p >= 0.0f) {
        // At a wrap a waiting unit carries on from its old progress: last 0.9 and p 0.05 give
        // 0.95. Using 0.05 with the same index would throw it back by nearly a full shift.
        _lastProgress = !wrapped ? p : (_isFallingAnim ? p : last + p);
        // With a shift of 3.5 and progress 0.5, the front unit is 1.75 before the end and the next
        // one 5.25.
        const float back = (1.0f - _lastProgress) * _shift + static_cast<float>(i) * _shift;
        GetNode().SetLocalPosition({endPoint.x - back, endPoint.y, endPoint.z});
        UpdateVisibility();
    }
    // Applies after such a wrap: 0.05 is below the stored 0.95, so the next call starts from zero
    // and is not taken for another wrap.
    if (p < _lastProgress) _lastProgress = 0.0f;
}

void ToiletRollPresenter::UpdateVisibility() {
    // A unit that stands behind the conveyor's start waits out of sight.
    const bool onBelt = GetNode().LocalPosition().x >= startPoint.x - 0.05f;
    // Only the body's node is switched, so the unit itself stays active. The 0.05 margin keeps a
    // unit at the very start visible despite rounding.
    if (_sprite != nullptr) _sprite->GetNode().SetActive(onBelt);
}

void ToiletRollPresenter::Tick(float dt) {
    if (!_isFallingAnim) return;
    _fallTime += dt;
    // Capped so that a long frame cannot overshoot. The end pose is 0.35 forward, about 1.09 down
    // (3.2 * 0.583 * 0.583) and turned by -90 degrees.
    const float t = _fallTime < kFallSeconds ? _fallTime : kFallSeconds;
    // Tips over the conveyor's end and drops into the basket.
    GetNode().SetLocalPosition({endPoint.x + 0.35f * t / kFallSeconds, endPoint.y - 3.2f * t * t, endPoint.z});
    GetNode().SetLocalRotation(-90.0f * t / kFallSeconds);
    if (_fallTime < kFallSeconds) return;
    if (OnStartFallingAnimation) {
        // Moved out first, because the callback may dispose this unit or set a new callback, and
        // either would otherwise destroy the function while it runs.
        auto run = std::move(OnStartFallingAnimation);
        OnStartFallingAnimation = nullptr;
        run();
    }
    // Has to come before Dispose, which clears the carried roll.
    if (_specialRoll != nullptr && onFellWithSpecialRoll) onFellWithSpecialRoll(*this);
    Dispose();
}

void ToiletRollPresenter::Dispose() {
    _lastProgress = 0.0f;
    _isFallingAnim = false;
    _fallTime = 0.0f;
    _specialRoll = nullptr;
    SetupSpecialRollView(false);
    if (_tap != nullptr) _tap->SetEnabled(false);
    OnDispose = nullptr;
    OnStartFallingAnimation = nullptr;
    GetNode().SetLocalRotation(0.0f);
    if (_sprite != nullptr) _sprite->GetNode().SetActive(true);
    // The pool pointer is cleared before the unit goes back, so a repeated Dispose cannot return
    // it twice.
    RollPool* pool = _pool;
    _pool = nullptr;
    if (pool != nullptr) pool->Despawn(*this);
}

void ToiletRollPresenter::SetSpecialRoll(const SpecialRoll* roll, Color tint) {
    _specialRoll = roll;
    if (_special != nullptr) _special->SetColor(tint);
    // While it falls the look stays off; the roll can still be tapped.
    SetupSpecialRollView(roll != nullptr && !_isFallingAnim);
    if (_tap != nullptr) _tap->SetEnabled(roll != nullptr);
    GetNode().SetRaycastTarget(roll != nullptr);
}

bool ToiletRollPresenter::IsSpecialLookShown() const {
    return _special != nullptr && _special->GetNode().ActiveSelf();
}

void ToiletRollPresenter::SetupSpecialRollView(bool show) {
    if (_special != nullptr) _special->GetNode().SetActive(show);
}

void ToiletRollPresenter::HandleTap() {
    if (_specialRoll == nullptr) return;
    if (onSpecialTap) onSpecialTap(*this);
}

}  // namespace rf
