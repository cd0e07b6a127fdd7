#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Pool.h"
#include "world/agents/WalkingAgent.h"
#include "world/camera/Vec3f.h"
#include "world/yard/MinionPresenter.h"

namespace rf {

class IEffectPlayer;
class OrthographicCamera;
class PlayerData;

// The yard's crowd: pours minions out where the delivery men unload, a
// pooled few at a time, sends each to a work spot of a stage built so far,
// and scares the ones near a tap. Sits on the yard's tap area; its minions
// are children of its node.
//
// The pool never grows past its size: once every minion is out, a delivery
// adds none, so the frame's cost stays bounded.
class MinionSpawner final : public Component {
public:
    static constexpr std::size_t kPoolSize = 150;
    static constexpr int kMinionsPerDelivery = 10;
    static constexpr int kStageSpots = 6;

    MinionSpawner(PlayerData& playerData, IEffectPlayer& effects, const OrthographicCamera& camera, uint32_t seed);

    void OnAttached() override;

    // `count` minions, one after another over the delivery man's unloading
    // time; none once the rocket is complete.
    void SpawnMinions(int count);
    // A tap at a world point: every minion near it runs; a minion voice when
    // any does. Returns how many ran.
    int FleeFrom(Vec3f point);
    // The tap the yard's tap target reports, at the screen point of the
    // press that led to it.
    void HandleTap();

    // Walks the crowd one frame (the yard calls it, also while off screen).
    void Tick(float dt);

    // Where minions come out, the walkable ground and the work spots.
    Vec3f SpawnPoint() const { return _spawnPoint; }
    const WalkableArea& Map() const { return map; }
    const std::array<Vec3f, kStageSpots>& StageDestinations() const { return stageDestinations; }

    const std::vector<MinionPresenter*>& Active() const { return _active; }
    std::size_t ActiveCount() const { return _active.size(); }
    std::size_t IdleCount() const { return _pool ? _pool->CountIdle() : 0; }
    std::size_t PoolSize() const { return _pool ? _pool->CountAll() : 0; }
    int PendingSpawns() const { return _pending; }
    // Minions that ever came out, and spawns dropped for want of a minion.
    uint64_t SpawnedTotal() const { return _spawnedTotal; }
    uint64_t SkippedSpawns() const { return _skipped; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    MinionPresenter& BuildMinion(Node& parent);
    void SpawnMinion();
    int RocketStage() const;

    PlayerData& _playerData;
    IEffectPlayer& _effects;
    const OrthographicCamera& _camera;
    std::mt19937 _random;
    std::optional<Pool<MinionPresenter>> _pool;
    std::vector<MinionPresenter*> _active;
    WalkableArea map;
    std::array<Vec3f, kStageSpots> stageDestinations{};
    Vec3f _spawnPoint;
    int _pending = 0;
    float _interval = 0;
    float _clock = 0;
    Vec2 _lastPress;
    uint64_t _spawnedTotal = 0;
    uint64_t _skipped = 0;
};

}  // namespace rf
