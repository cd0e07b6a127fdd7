#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/ParticleEffect.h"

namespace rf {

class CameraShake;
class IEffectPlayer;
class MinionSpawner;
class Node;
class PlayerData;
class PlaygroundPresenter;
class RocketBuild;
class Scene;
class VexmorPresenter;

// The rocket yard on the scene: the sky with drifting clouds, the hills and
// the ground, the rocket, the builder and the crowd of minions. The delivery
// men's view sets the crowd and the builder going at each hand-over (the
// spawner's SpawnMinions, the builder's ThrowMoney). While the camera looks
// elsewhere the yard is not drawn, but its minions keep walking.
//
// Its nodes live under "World/RocketYard"; the rocket is "World/RocketYard/
// Rocket" (a PlaygroundPresenter) for the quest panel to find. The rocket
// shows the rocket build's stage; the player data and the rocket build
// outlive the yard.
class YardViews {
public:
    static constexpr const char* kRootName = "RocketYard";

    YardViews(PlayerData& data, RocketBuild& rocket, Scene& scene, IEffectPlayer& effects, CameraShake& shake,
              uint32_t seed = 7);
    ~YardViews();
    YardViews(const YardViews&) = delete;
    YardViews& operator=(const YardViews&) = delete;

    // After the simulation's frame.
    void Update(float dt);

    PlaygroundPresenter& Playground() { return *_playground; }
    MinionSpawner& Spawner() { return *_spawner; }
    VexmorPresenter& Builder() { return *_builder; }
    Node& Root() { return *_root; }
    // Whether the yard is drawn this frame (the camera sees it).
    bool IsOnScreen() const;

private:
    void BuildBackdrop();
    void BuildRocket();

    Scene& _scene;
    Node* _root = nullptr;
    std::array<Node*, 5> _clouds{};
    std::array<float, 5> _cloudSpeed{};
    Node* _sun = nullptr;
    float _time = 0;
    PlaygroundPresenter* _playground = nullptr;
    MinionSpawner* _spawner = nullptr;
    VexmorPresenter* _builder = nullptr;
    std::array<ParticleEffect*, 3> _burstEffects{};
    IEffectPlayer& _effects;
    CameraShake& _shake;
};

}  // namespace rf
