/*
 * Releases minions into the yard in evenly spaced batches and frightens those near a tap.
 * SpawnMinions only queues; Tick takes from the queue, spawns from the pool and ticks the active
 * minions. The pool exists only after OnAttached, and a spawn that finds no pool or no idle minion
 * is dropped and counted in _skipped. Pointer events store the press point, which HandleTap turns
 * into a world point for FleeFrom.
 */
#include "world/yard/MinionSpawner.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/OrthographicCamera.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/SpineAnimation.h"
#include "screens/IEffectPlayer.h"
#include "sound/Audio.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "world/WorldLayout.h"

namespace rf {

namespace {

constexpr float kSpawnJitter = 0.1f;
// One stride and one hammer swing.
constexpr float kWalkCycle = 0.5f;
constexpr float kWorkCycle = 0.6f;

}  // namespace

MinionSpawner::MinionSpawner(PlayerData& playerData, IEffectPlayer& effects, const OrthographicCamera& camera,
                             uint32_t seed)
    : _playerData(playerData), _effects(effects), _camera(camera), _random(seed) {
    map = {-YardLayout::kWalkHalfWidth, YardLayout::kWalkBottom, YardLayout::kWalkHalfWidth, YardLayout::kWalkTop};
    // One spot per stage, the higher stages farther back; the minions spread
    // out to the right of the spot as they work.
    for (int k = 0; k < kStageSpots; ++k) {
        // Runs from 0 to 1, which puts the first spot 0.1 above the bottom of the walk area and
        // the last 0.1 below its top.
        const float depth = static_cast<float>(k) / static_cast<float>(kStageSpots - 1);
        stageDestinations[static_cast<std::size_t>(k)] = {
            -5.0f, YardLayout::kWalkBottom + 0.1f + depth * (YardLayout::kWalkTop - YardLayout::kWalkBottom - 0.2f),
            0.0f};
    }
    _spawnPoint = {YardLayout::kSpawnX, YardLayout::kSpawnY, 0.0f};
    _active.reserve(kPoolSize);
}

void MinionSpawner::OnAttached() {
    _pool.emplace(GetNode(), kPoolSize, [this](Node& parent) -> MinionPresenter& { return BuildMinion(parent); });
}

MinionPresenter& MinionSpawner::BuildMinion(Node& parent) {
    Node& node = parent.CreateChild("Minion");
    node.SetSize({0.62f, 0.8f});
    // The pivot is the bottom centre, so the node's position is where the feet stand.
    node.SetPivot({0.5f, 0.0f});
    node.SetSorting(YardLayout::kYardSortingLayer, 0);
    auto& animator = node.AddComponent<SpineAnimation>("minion");
    for (int n = 1; n <= MinionPresenter::kSkinCount; ++n) {
        const std::string skin = "skin" + std::to_string(n);
        // These names must match the tables the minion picks its animations from.
        animator.DefineAnimation(skin + "_walk", kWalkCycle);
        animator.DefineAnimation(skin + "_work", kWorkCycle);
    }
    return node.AddComponent<MinionPresenter>(animator, _random);
}

int MinionSpawner::RocketStage() const {
    const GameState* state = _playerData.GetCurrentState();
    return state != nullptr ? state->rocketStageCount : -1;
}

// A new batch adds to what is pending but sets the pace alone: 10 minions on top of 5 leave 15,
// spaced a tenth of the upload duration apart.
void MinionSpawner::SpawnMinions(int count) {
    if (count <= 0 || RocketStage() == -1) return;
    _pending += count;
    _interval = GlobalConstant::deliveryManUploadDuration / static_cast<float>(count);
}

void MinionSpawner::SpawnMinion() {
    const int stage = RocketStage();
    if (stage < 0) return;
    if (!_pool || _pool->CountIdle() == 0) {
        ++_skipped;
        return;
    }
    MinionPresenter& minion = _pool->Spawn();
    std::uniform_real_distribution<float> jitter(0.0f, kSpawnJitter);
    const float u = jitter(_random), v = jitter(_random);
    minion.Warp({_spawnPoint.x + u, _spawnPoint.y + v, 0.0f});
    // Picks among the stages reached: stage 0 gives spot 0 only, and stages past the last spot are
    // held to it.
    const int k = std::uniform_int_distribution<int>(0, std::min(stage, kStageSpots - 1))(_random);
    minion.StartWorkingCycle(map, stageDestinations[static_cast<std::size_t>(k)]);
    _active.push_back(&minion);
    ++_spawnedTotal;
}

void MinionSpawner::Tick(float dt) {
    if (_pending > 0) {
        _clock += dt;
        // Catches up after a long frame: with an interval of 0.5 and 1.2 on the clock, two spawn
        // and 0.2 carries over.
        while (_pending > 0 && _clock >= _interval) {
            _clock -= _interval;
            --_pending;
            SpawnMinion();
        }
        if (_pending == 0) _clock = 0;
    }
    for (std::size_t i = 0; i < _active.size();) {
        if (_active[i]->Tick(dt)) {
            ++i;
        } else {
            // The last minion fills the gap and i stays put, so it still gets its Tick this frame;
            // the order of _active isn't kept.
            _active[i] = _active.back();
            _active.pop_back();
        }
    }
}

int MinionSpawner::FleeFrom(Vec3f point) {
    int fled = 0;
    for (MinionPresenter* minion : _active) {
        if (minion->Flee({point.x, point.y, 0.0f})) ++fled;
    }
    // One sound plays however many minions run.
    if (fled > 0) {
        _effects.PlaySound(MinionAudio(std::uniform_int_distribution<int>(1, kMinionSoundCount)(_random)));
    }
    return fled;
}

void MinionSpawner::OnPointerDown(PointerEvent& event) {
    _lastPress = event.screenPosition;
}
void MinionSpawner::OnPointerUp(PointerEvent& event) {
    _lastPress = event.screenPosition;
}

void MinionSpawner::HandleTap() {
    const Vec2 world = _camera.ScreenToWorld(_lastPress);
    FleeFrom({world.x, world.y, 0.0f});
}

}  // namespace rf
