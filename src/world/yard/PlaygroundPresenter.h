#pragma once

#include <array>
#include <span>

#include "engine/Reactive.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tween.h"
#include "numbers/LargeNumber.h"
#include "state/QuestType.h"

namespace rf {

class CameraShake;
class GameState;
class IEffectPlayer;
class Node;
class ParticleEffect;
class PlayerData;
class Sprite;

// Where the rocket stands for a rocket progress: the stage under
// construction (-1 once complete) and how far its picture has faded in.
struct RocketBuild {
    int stage = 0;
    float alpha = 1.0f;
    friend bool operator==(const RocketBuild&, const RocketBuild&) = default;
};

// The rocket in the yard, built stage by stage as the rocket progress grows:
// one picture and one piece of scaffolding per stage, the outline of the
// whole rocket while it is unfinished, and the burst (particles, sound,
// camera shake) when a stage is finished.
//
// The quest panel drives the stage-complete moment (it hides the next stage,
// glides the camera there, then calls PlayStageCompleteEffect). Until a
// quest panel says so with SetQuestDriven(true), the rocket plays that
// moment by itself whenever its progress passes a milestone.
class PlaygroundPresenter final : public Component {
public:
    // One stage more than there are rocket quests: the quest of the last
    // stage shows the nose cone.
    static constexpr int kStageCount = 6;

    static RocketBuild Evaluate(std::span<const LargeNumber> milestones, const LargeNumber& progress);
    // The stage a quest builds: 0 for "build_rocket_stage_1" … 4; -1 for
    // every other quest.
    static int StageOfQuest(QuestType type);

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

    // Configures the view whenever the player data is or becomes ready.
    void Construct(PlayerData& playerData, CameraShake& cameraShake, IEffectPlayer& effects);
    // Watches the game state's progress (again after the state was
    // replaced); called by Construct and by the yard when it sees a new state.
    void ConfigureView();

    int GetCurrentStageNumber() const;
    Node& GetCurrentRocketStageTransform(int numStage) const;
    void ShowOrHideRocketStage(int stageNum, bool show);
    void PlayStageCompleteEffect();
    // The moment of finishing stage `stage`: the burst there, the sound, the
    // shake, and stage + 1 popping up.
    void PlayStageCompleteEffectAt(int stage);

    void SetQuestDriven(bool questDriven) { _questDriven = questDriven; }
    bool IsQuestDriven() const { return _questDriven; }

    const RocketBuild& Current() const { return _current; }
    const GameState* WatchedState() const { return _watched; }
    int BurstsPlayed() const { return _burstsPlayed; }

private:
    void OnProgress(const LargeNumber& progress);

    Parts _parts;
    std::array<Sprite*, kStageCount> _stageSprites{};
    std::array<ParticleEffect*, 4> _effects{};
    std::size_t _effectCount = 0;
    TweenRunner& _tweens;
    PlayerData* _playerData = nullptr;
    CameraShake* _cameraShake = nullptr;
    IEffectPlayer* _sound = nullptr;
    GameState* _watched = nullptr;
    Subscription _dataReady;
    Subscription _progress;
    TweenHandle _pop;
    RocketBuild _current;
    bool _seenProgress = false;
    bool _questDriven = false;
    int _burstsPlayed = 0;
};

}  // namespace rf
