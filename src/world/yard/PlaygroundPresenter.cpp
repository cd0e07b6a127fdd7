/*
 * Draws the rocket by scaling and fading its stage nodes, and plays the burst when a stage is
 * finished. Construct wires two signals from the rocket build: a stage change goes to OnStage,
 * which sets every stage afresh, and a finished stage goes to PlayStageCompleteEffectAt unless a
 * quest panel drives that moment. Stages and scaffolding are hidden by a scale of 0, only the
 * outline by switching its node off. Until Construct runs, the player data, sound and shake are
 * null, and the methods that use them check for it.
 */
#include "world/yard/PlaygroundPresenter.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Sprite.h"
#include "screens/IEffectPlayer.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/QuestState.h"
#include "world/camera/CameraShake.h"

namespace rf {

// Each stage node must exist and carry a Sprite: the sprites are looked up once here and used
// unchecked afterwards.
PlaygroundPresenter::PlaygroundPresenter(const Parts& parts, TweenRunner& tweens) : _parts(parts), _tweens(tweens) {
    for (int k = 0; k < kStageCount; ++k) {
        _stageSprites[static_cast<std::size_t>(k)] = _parts.stages[static_cast<std::size_t>(k)]->GetComponent<Sprite>();
    }
    // The array holds four effects, so a longer span is cut to its first four.
    _effectCount = std::min(_parts.burstEffects.size(), _effects.size());
    std::copy_n(_parts.burstEffects.begin(), _effectCount, _effects.begin());
    // The span only borrows the caller's array, so it is dropped once its pointers are copied.
    _parts.burstEffects = {};
}

void PlaygroundPresenter::Construct(PlayerData& playerData, RocketBuild& rocket, CameraShake& cameraShake,
                                    IEffectPlayer& effects) {
    _playerData = &playerData;
    _cameraShake = &cameraShake;
    _sound = &effects;
    _stage = rocket.Stage().Subscribe([this](const RocketStage& stage) { OnStage(stage); });
    _stageCompleted = rocket.StageCompleted().Subscribe([this](const int& stage) {
        // The flag is read at each event, so SetQuestDriven also takes effect after Construct.
        if (!_questDriven) PlayStageCompleteEffectAt(stage);
    });
}

void PlaygroundPresenter::OnStage(const RocketStage& stage) {
    _current = stage;
    // A negative stage stands for the finished rocket, without scaffolding or outline.
    if (_current.stage < 0) {
        for (Node* stair : _parts.stairs) stair->SetLocalScale(0.0f);
        // Every stage shows on a finished rocket, also one loaded that way.
        for (int k = 0; k < kStageCount; ++k) {
            _parts.stages[static_cast<std::size_t>(k)]->SetLocalScale(1.0f);
            _stageSprites[static_cast<std::size_t>(k)]->SetAlpha(1.0f);
        }
        _parts.stroke->SetActive(false);
        return;
    }
    const int i = _current.stage;
    _parts.stroke->SetActive(true);
    for (int k = 0; k < kStageCount; ++k) {
        // Stage 2 shows pictures 0 to 2 and hides 3 to 5. Alpha goes back to 1 on each, so a
        // picture that was fading before doesn't stay translucent.
        const float scale = k <= i ? 1.0f : 0.0f;
        _parts.stairs[static_cast<std::size_t>(k)]->SetLocalScale(scale);
        _parts.stages[static_cast<std::size_t>(k)]->SetLocalScale(scale);
        _stageSprites[static_cast<std::size_t>(k)]->SetAlpha(1.0f);
    }
    // The clamp keeps a stage past the last one from indexing outside the array.
    _stageSprites[static_cast<std::size_t>(std::min(i, kStageCount - 1))]->SetAlpha(_current.alpha);
}

int PlaygroundPresenter::GetCurrentStageNumber() const {
    const GameState* state = _playerData != nullptr ? _playerData->GetCurrentState() : nullptr;
    if (state == nullptr || !state->questState) return -1;
    const int stage = RocketBuild::StageOfQuest(state->questState->questType);
    return stage < kStageCount ? stage : -1;
}

Node& PlaygroundPresenter::GetCurrentRocketStageTransform(int numStage) const {
    // Out-of-range numbers are clamped: -1 gives the lowest stage, 9 the nose cone.
    return *_parts.stages[static_cast<std::size_t>(std::clamp(numStage, 0, kStageCount - 1))];
}

void PlaygroundPresenter::ShowOrHideRocketStage(int stageNum, bool show) {
    // Ignoring bad numbers lets the burst ask for stage + 1 even after the last stage.
    if (stageNum < 0 || stageNum >= kStageCount) return;
    const float scale = show ? 1.0f : 0.0f;
    _parts.stairs[static_cast<std::size_t>(stageNum)]->SetLocalScale(scale);
    _parts.stages[static_cast<std::size_t>(stageNum)]->SetLocalScale(scale);
}

void PlaygroundPresenter::PlayStageCompleteEffect() {
    PlayStageCompleteEffectAt(GetCurrentStageNumber());
}

// A negative stage still bursts, at the lowest stage, but reveals nothing.
void PlaygroundPresenter::PlayStageCompleteEffectAt(int stage) {
    if (_sound != nullptr) _sound->PlaySound(Audio::rocket_stage_build);
    ++_burstsPlayed;
    const Node& at = GetCurrentRocketStageTransform(stage < 0 ? 0 : stage);
    _parts.burst->SetWorldPosition(at.WorldPosition());
    for (std::size_t e = 0; e < _effectCount; ++e) {
        _effects[e]->Clear();
        _effects[e]->Play();
    }
    if (_cameraShake != nullptr) _cameraShake->InduceStress(1.0f);
    if (stage < 0) return;
    ShowOrHideRocketStage(stage + 1, true);
    // The next stage pops up rather than appearing at once.
    if (stage + 1 < kStageCount) {
        Node& next = *_parts.stages[static_cast<std::size_t>(stage + 1)];
        // Finishing stage 2 has just put stage 3 at full scale; its picture now restarts at 0.2
        // and grows back, while its scaffolding stays full size.
        next.SetLocalScale(0.2f);
        TweenOptions options;
        options.ease = Ease::OutBack;
        options.owner = &next;
        _pop = _tweens.Scale(next, {1.0f, 1.0f}, 0.45f, std::move(options));
    }
}

}  // namespace rf
