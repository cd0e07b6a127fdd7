/*
 * Steers a minion with flags that agent callbacks and taps raise and Tick acts on. A minion needs
 * OnSpawned, Warp and StartWorkingCycle in that order, then one Tick per frame. Tick updates the
 * agent first, whose arrival callbacks may set _shouldWork, _shouldDispose or _disposed, and then
 * starts the next phase: a pending departure bars a new flee, and a flee bars work.
 */
#include "world/yard/MinionPresenter.h"

#include <array>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/SpineAnimation.h"
#include "world/WorldLayout.h"

namespace rf {

namespace {

constexpr std::array<std::string_view, MinionPresenter::kSkinCount> kWalk{"skin1_walk", "skin2_walk", "skin3_walk"};
constexpr std::array<std::string_view, MinionPresenter::kSkinCount> kWork{"skin1_work", "skin2_work", "skin3_work"};

}  // namespace

MinionPresenter::MinionPresenter(SpineAnimation& frameAnimator, std::mt19937& random)
    : _frameAnimator(frameAnimator), _random(random) {}

float MinionPresenter::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(_random);
}

void MinionPresenter::OnSpawned(Pool<MinionPresenter>& pool) {
    _pool = &pool;
    // Skins count from 1, so the animation tables are read at skinIndex - 1.
    skinIndex = std::uniform_int_distribution<int>(1, kSkinCount)(_random);
    // A clean slate: a flee requested just before the last minion left must
    // not send the next one running from an old tap.
    isFlee = shouldFlee = _shouldDispose = _shouldWork = _disposed = false;
    pointsChanged = 0;
    _workLeft = -1.0f;
    _phase = Phase::Walking;
}

void MinionPresenter::OnDespawned() {
    _pathAgent.Disable();
    _phase = Phase::Pooled;
}

void MinionPresenter::Warp(Vec3f position) {
    _pathAgent.Warp(position);
    const Vec3f p = _pathAgent.Position();
    // y is used for z too, so depth follows how far up the yard the minion stands.
    GetNode().SetLocalPosition({p.x, p.y, p.y});
}

std::string_view MinionPresenter::Animation() const {
    return _frameAnimator.CurrentAnimation();
}

void MinionPresenter::StartWorkingCycle(const WalkableArea& map, Vec3f destination) {
    _pathAgent.Enable(map);
    _pathAgent.SetAcceleration(kWalkAcceleration);
    _initialDestination = destination;
    pointsChanged = 0;
    SetNewDestination(destination);
}

void MinionPresenter::PlayWalk() {
    const std::string_view walk = kWalk[static_cast<std::size_t>(skinIndex - 1)];
    // Renewed every frame while leaving: restarting would freeze the stride.
    if (_frameAnimator.CurrentAnimation() != walk) _frameAnimator.SetAnimation(0, walk, true);
}

// Only the y of destination is used; x is drawn from 0 to 10 right of the stage's spot, so a spot
// at -5 gives -5 to 5. That is why GoToNewPlace can pass 0 for x.
void MinionPresenter::SetNewDestination(Vec3f destination) {
    _destinationY = destination.y;
    _phase = Phase::Walking;
    PlayWalk();
    const float r = Uniform(0.0f, kWanderWidth);
    _pathAgent.SetDestination({_initialDestination.x + r, destination.y, 0.0f}, [this] {
        ++pointsChanged;
        if (pointsChanged < kStopsBeforeLeaving) {
            _shouldWork = true;
        } else {
            _shouldDispose = true;
        }
    });
}

void MinionPresenter::GoToNewPlace() {
    SetNewDestination({0.0f, _destinationY, 0.0f});
}

void MinionPresenter::Work() {
    _frameAnimator.SetAnimation(0, kWork[static_cast<std::size_t>(skinIndex - 1)], true);
    // Cleared at once, or every Tick would restart the work with a new duration.
    _shouldWork = false;
    _phase = Phase::Working;
    _workLeft = static_cast<float>(std::uniform_int_distribution<int>(kWorkSecondsMin, kWorkSecondsMax)(_random));
}

// Runs again on each Tick while _shouldDispose stays set, which is until the exit is reached.
void MinionPresenter::GoToDispose() {
    _phase = Phase::Leaving;
    PlayWalk();
    const float x = _pathAgent.Position().x > 0.0f ? YardLayout::kExitX : -YardLayout::kExitX;
    _pathAgent.SetDestination({x, _initialDestination.y, 0.0f}, [this] {
        _shouldDispose = false;
        Dispose();
    });
}

// Only marks the minion: this runs from the agent's arrival callback, and Tick returns it to the
// pool once the agent's update has finished.
void MinionPresenter::Dispose() {
    _disposed = true;
}

// Records the tap for the next Tick to act on. Exactly 2.0 away is not close enough, and a minion
// on its way out ignores taps.
bool MinionPresenter::Flee(Vec3f posFlee) {
    if (_phase == Phase::Pooled || _phase == Phase::Leaving || _shouldDispose) return false;
    const Vec3f p = _pathAgent.Position();
    const float dx = posFlee.x - p.x, dy = posFlee.y - p.y;
    if (std::sqrt(dx * dx + dy * dy) >= kFleeRadius) return false;
    _fleePos = posFlee;
    shouldFlee = true;
    return true;
}

bool MinionPresenter::Tick(float dt) {
    if (_phase == Phase::Pooled) return false;
    _pathAgent.Update(dt);
    if (_disposed) {
        _disposed = false;
        _pool->Despawn(*this);
        return false;
    }
    Node& node = GetNode();
    const Vec3f p = _pathAgent.Position();
    node.SetLocalPosition({p.x, p.y, p.y});
    const float facing = _pathAgent.MovingDirection().x > 0.0f ? 1.0f : -1.0f;
    if (node.LocalScale().x != facing) node.SetLocalScale({facing, 1.0f});

    if (shouldFlee && !_shouldDispose) {
        isFlee = true;
        shouldFlee = false;
        _workLeft = -1.0f;
        // A flee uses up a stop: after three stops it makes four, and the next work spot reached
        // makes five and sends the minion off.
        ++pointsChanged;
        _phase = Phase::Fleeing;
        PlayWalk();
        _pathAgent.SetAcceleration(kFleeAcceleration);
        // The target is measured from the tap, not from the minion: a tap at 1 with the minion at
        // 0 gives 1 - 3 = -2.
        const float x = _fleePos.x < p.x ? _fleePos.x + kFleeDistance : _fleePos.x - kFleeDistance;
        _pathAgent.SetDestination({x, _destinationY, 0.0f}, [this] {
            _pathAgent.SetAcceleration(kWalkAcceleration);
            isFlee = false;
            GoToNewPlace();
        });
    } else if (isFlee) {
        // Running; its arrival decides what comes next.
    } else if (_shouldDispose) {
        GoToDispose();
    } else if (_shouldWork) {
        Work();
    }

    if (_workLeft >= 0.0f) {
        _workLeft -= dt;
        if (_workLeft <= 0.0f) {
            _workLeft = -1.0f;
            if (!isFlee) GoToNewPlace();
        }
    }
    return true;
}

}  // namespace rf
