#pragma once

#include <random>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Pool.h"
#include "world/agents/WalkingAgent.h"
#include "world/camera/Vec3f.h"

namespace rf {

class SpineAnimation;

// One minion of the yard: walks to its stage's work spot, works there a few
// seconds, wanders to new spots along the stage, runs from taps and, after
// at most four stops, walks off the side of the yard and goes back to its
// pool. Its spawner drives it with Tick; the scene only animates and draws
// it.
class MinionPresenter final : public Component {
public:
    static constexpr int kSkinCount = 3;
    // Stops (arrivals and flees) after which the minion leaves.
    static constexpr int kStopsBeforeLeaving = 4;
    // Closer taps than this scare it.
    static constexpr float kFleeRadius = 2.0f;
    static constexpr float kFleeDistance = 3.0f;
    static constexpr float kFleeAcceleration = 5.0f;
    static constexpr float kWalkAcceleration = 2.0f;
    // A work spot's x lies this far right of the stage's spot at most.
    static constexpr float kWanderWidth = 10.0f;
    static constexpr int kWorkSecondsMin = 2;
    static constexpr int kWorkSecondsMax = 9;

    enum class Phase { Pooled, Walking, Working, Fleeing, Leaving };

    // `frameAnimator` plays "skin<n>_walk" and "skin<n>_work".
    MinionPresenter(SpineAnimation& frameAnimator, std::mt19937& random);

    // Pool callbacks: a fresh look and a clean slate.
    void OnSpawned(Pool<MinionPresenter>& pool);
    void OnDespawned();

    void StartWorkingCycle(const WalkableArea& map, Vec3f destination);
    // True when the tap at `posFlee` is close enough to scare this minion.
    bool Flee(Vec3f posFlee);
    // One frame; false once the minion has gone back to its pool.
    bool Tick(float dt);

    // Puts the minion at a world point (its node and its agent).
    void Warp(Vec3f position);

    Phase CurrentPhase() const { return _phase; }
    int SkinIndex() const { return skinIndex; }
    int PointsChanged() const { return pointsChanged; }
    bool IsFleeing() const { return isFlee; }
    Vec3f Position() const { return _pathAgent.Position(); }
    const WalkingAgent& Agent() const { return _pathAgent; }
    std::string_view Animation() const;

private:
    void SetNewDestination(Vec3f destination);
    void GoToNewPlace();
    void Work();
    void GoToDispose();
    void PlayWalk();
    void Dispose();
    float Uniform(float lo, float hi);

    SpineAnimation& _frameAnimator;
    std::mt19937& _random;
    WalkingAgent _pathAgent;
    Pool<MinionPresenter>* _pool = nullptr;
    Phase _phase = Phase::Pooled;
    int skinIndex = 1;
    bool isFlee = false;
    bool shouldFlee = false;
    int pointsChanged = 0;
    Vec3f _initialDestination;
    bool _shouldDispose = false;
    bool _shouldWork = false;
    float _destinationY = 0;
    Vec3f _fleePos;
    // Seconds of work left; negative while not working.
    float _workLeft = -1.0f;
    bool _disposed = false;
};

}  // namespace rf
