#pragma once

#include <array>
#include <span>

#include "engine/Reactive.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tween.h"
#include "progress/RocketBuild.h"

namespace rf {

class CameraShake;
class GameState;
class IEffectPlayer;
class Node;
class ParticleEffect;
class PlayerData;
class Sprite;

// The rocket in the yard, drawn from the rocket build's stage: one picture
// and one piece of scaffolding per stage, the outline of the whole rocket
// while it is unfinished, and the burst (particles, sound, camera shake)
// when a stage is finished.
//
// The quest panel drives the stage-complete moment (it hides the next stage,
// glides the camera there, then calls PlayStageCompleteEffectAt). Until a
// quest panel says so with SetQuestDriven(true), the rocket plays that
// moment by itself whenever the rocket build reports a finished stage.
class PlaygroundPresenter final : public Component {
public:
    // One stage more than there are rocket quests: the quest of the last
    // stage shows the nose cone.
    static constexpr int kStageCount = 6;

    // The nodes the template provides: the stage pictures and their
    // scaffolding bottom to top, the outline, and the burst's node with its
    // particle effects.
    struct Parts {
        std::array<Node*, kStageCount> stages{};
        std::array<Node*, kStageCount> stairs{};
        Node* stroke = nullptr;
        Node* burst = nullptr;
        std::span<ParticleEffect* const> burstEffects;
    };

    PlaygroundPresenter(const Parts& parts, TweenRunner& tweens);

    // Follows the rocket build from here on.
    void Construct(PlayerData& playerData, RocketBuild& rocket, CameraShake& cameraShake, IEffectPlayer& effects);

    int GetCurrentStageNumber() const;
    Node& GetCurrentRocketStageTransform(int numStage) const;
    void ShowOrHideRocketStage(int stageNum, bool show);
    void PlayStageCompleteEffect();
    // The moment of finishing stage `stage`: the burst there, the sound, the
    // shake, and stage + 1 popping up.
    void PlayStageCompleteEffectAt(int stage);

    void SetQuestDriven(bool questDriven) { _questDriven = questDriven; }
    bool IsQuestDriven() const { return _questDriven; }

    const RocketStage& Current() const { return _current; }
    int BurstsPlayed() const { return _burstsPlayed; }

private:
    void OnStage(const RocketStage& stage);

    Parts _parts;
    std::array<Sprite*, kStageCount> _stageSprites{};
    std::array<ParticleEffect*, 4> _effects{};
    std::size_t _effectCount = 0;
    TweenRunner& _tweens;
    PlayerData* _playerData = nullptr;
    CameraShake* _cameraShake = nullptr;
    IEffectPlayer* _sound = nullptr;
    Subscription _stage;
    Subscription _stageCompleted;
    TweenHandle _pop;
    RocketStage _current;
    bool _questDriven = false;
    int _burstsPlayed = 0;
};

}  // namespace rf
