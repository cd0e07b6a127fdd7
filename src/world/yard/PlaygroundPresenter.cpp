#include "world/yard/PlaygroundPresenter.h"

#include <algorithm>
#include <string>

#include "control/AnalyticsKeys.h"
#include "control/AnalyticsManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Sprite.h"
#include "screens/IEffectPlayer.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/QuestState.h"
#include "world/camera/CameraShake.h"

namespace rf {

RocketBuild PlaygroundPresenter::Evaluate(std::span<const LargeNumber> milestones, const LargeNumber& progress) {
    if (milestones.empty() || progress >= milestones.back()) return {-1, 1.0f};
    int i = 0;
    while (!(milestones[static_cast<std::size_t>(i)] > progress)) ++i;
    const LargeNumber prev = i == 0 ? LargeNumber{} : milestones[static_cast<std::size_t>(i - 1)];
    const LargeNumber done = LargeNumber::SubNonAlloc({}, progress, prev);
    const LargeNumber span = LargeNumber::SubNonAlloc({}, milestones[static_cast<std::size_t>(i)], prev);
    const double fraction = LargeNumber::DivNonAlloc({}, done, span).TryParseToDouble();
    return {i, static_cast<float>(std::clamp(fraction, 0.1, 1.0))};
}

int PlaygroundPresenter::StageOfQuest(QuestType type) {
    const int n = static_cast<int>(type) - static_cast<int>(QuestType::build_rocket_stage_1);
    const int rocketQuests = static_cast<int>(QuestType::build_rocket_stage_5) -
                             static_cast<int>(QuestType::build_rocket_stage_1) + 1;
    return n >= 0 && n < rocketQuests && n < kStageCount ? n : -1;
}

PlaygroundPresenter::PlaygroundPresenter(const Parts& parts, TweenRunner& tweens) : _parts(parts), _tweens(tweens) {
    for (int k = 0; k < kStageCount; ++k) {
        _stageSprites[static_cast<std::size_t>(k)] = _parts.stages[static_cast<std::size_t>(k)]->GetComponent<Sprite>();
    }
    _effectCount = std::min(_parts.burstEffects.size(), _effects.size());
    std::copy_n(_parts.burstEffects.begin(), _effectCount, _effects.begin());
    _parts.burstEffects = {};
}

void PlaygroundPresenter::Construct(PlayerData& playerData, CameraShake& cameraShake, IEffectPlayer& effects) {
    _playerData = &playerData;
    _cameraShake = &cameraShake;
    _sound = &effects;
    _dataReady = playerData.IsDataReady().Subscribe([this](bool ready) {
        if (ready) ConfigureView();
    });
}

void PlaygroundPresenter::ConfigureView() {
    if (_playerData == nullptr) return;
    GameState* state = _playerData->GetCurrentState();
    _watched = state;
    _seenProgress = false;
    _progress.Dispose();
    if (state == nullptr) return;
    _progress = state->buildRocketProgress.Subscribe([this](const LargeNumber& p) { OnProgress(p); });
}

void PlaygroundPresenter::OnProgress(const LargeNumber& progress) {
    GameState* state = _watched;
    const GameSettings* settings = _playerData->GetCurrentGameSettings();
    if (state == nullptr || settings == nullptr) return;
    const RocketBuild before = _current;
    const bool live = _seenProgress;
    _seenProgress = true;
    _current = Evaluate(settings->rocketStagesMilestones, progress);

    if (_current.stage < 0) {
        for (Node* stair : _parts.stairs) stair->SetLocalScale(0.0f);
        // Every stage shows on a finished rocket, also one loaded that way.
        for (int k = 0; k < kStageCount; ++k) {
            _parts.stages[static_cast<std::size_t>(k)]->SetLocalScale(1.0f);
            _stageSprites[static_cast<std::size_t>(k)]->SetAlpha(1.0f);
        }
        state->rocketStageCount = -1;
        _parts.stroke->SetActive(false);
    } else {
        const int i = _current.stage;
        _parts.stroke->SetActive(true);
        if (i != state->rocketStageCount) {
            AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::stage_build),
                                                 {{std::string(ToString(AnalyticsKeys::stage_number)), int32_t{i}}});
        }
        state->rocketStageCount = i;
        for (int k = 0; k < kStageCount; ++k) {
            const float scale = k <= i ? 1.0f : 0.0f;
            _parts.stairs[static_cast<std::size_t>(k)]->SetLocalScale(scale);
            _parts.stages[static_cast<std::size_t>(k)]->SetLocalScale(scale);
            _stageSprites[static_cast<std::size_t>(k)]->SetAlpha(1.0f);
        }
        _stageSprites[static_cast<std::size_t>(i)]->SetAlpha(_current.alpha);
    }

    // A milestone passed while playing (not the first value after loading);
    // after a jump over several, the burst goes to the highest one finished.
    const bool advanced = before.stage >= 0 && (_current.stage < 0 || _current.stage > before.stage);
    if (live && advanced && !_questDriven) {
        const int milestones = static_cast<int>(settings->rocketStagesMilestones.size());
        PlayStageCompleteEffectAt(_current.stage < 0 ? milestones - 1 : _current.stage - 1);
    }
}

int PlaygroundPresenter::GetCurrentStageNumber() const {
    const GameState* state = _playerData != nullptr ? _playerData->GetCurrentState() : nullptr;
    if (state == nullptr || !state->questState) return -1;
    return StageOfQuest(state->questState->questType);
}

Node& PlaygroundPresenter::GetCurrentRocketStageTransform(int numStage) const {
    return *_parts.stages[static_cast<std::size_t>(std::clamp(numStage, 0, kStageCount - 1))];
}

void PlaygroundPresenter::ShowOrHideRocketStage(int stageNum, bool show) {
    if (stageNum < 0 || stageNum >= kStageCount) return;
    const float scale = show ? 1.0f : 0.0f;
    _parts.stairs[static_cast<std::size_t>(stageNum)]->SetLocalScale(scale);
    _parts.stages[static_cast<std::size_t>(stageNum)]->SetLocalScale(scale);
}

void PlaygroundPresenter::PlayStageCompleteEffect() { PlayStageCompleteEffectAt(GetCurrentStageNumber()); }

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
        next.SetLocalScale(0.2f);
        TweenOptions options;
        options.ease = Ease::OutBack;
        options.owner = &next;
        _pop = _tweens.Scale(next, {1.0f, 1.0f}, 0.45f, std::move(options));
    }
}

}  // namespace rf
