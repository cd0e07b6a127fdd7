/*
 * Maps the rocket progress onto the milestone list and publishes the result as a stage with a
 * fade-in value. The data-ready flag attaches a subscription to the current game's progress, and
 * Update attaches again if the game state was swapped. OnProgress stores the stage in the game
 * state, publishes it and then announces a finished stage. The first value after attaching serves
 * only as a baseline for such announcements.
 */
#include "progress/RocketBuild.h"

#include <algorithm>
#include <string>

#include "settings/GameSettings.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

RocketStage RocketBuild::Evaluate(std::span<const LargeNumber> milestones, const LargeNumber& progress) {
    // An empty list counts as a complete rocket. Returning at the last milestone also guarantees
    // that the search below stops inside the list.
    if (milestones.empty() || progress >= milestones.back()) return {-1, 1.0f};
    int i = 0;
    while (!(milestones[static_cast<std::size_t>(i)] > progress)) ++i;
    // The fade runs from the previous milestone to the next. With milestones 10 and 30 and
    // progress 15, the stage is 1 and the fraction 5 / 20 = 0.25. At exactly 10 it would be 0,
    // which the clamp lifts to 0.1 so a new stage is faintly visible.
    const LargeNumber prev = i == 0 ? LargeNumber{} : milestones[static_cast<std::size_t>(i - 1)];
    const LargeNumber done = LargeNumber::SubNonAlloc({}, progress, prev);
    const LargeNumber span = LargeNumber::SubNonAlloc({}, milestones[static_cast<std::size_t>(i)], prev);
    const double fraction = LargeNumber::DivNonAlloc({}, done, span).TryParseToDouble();
    return {i, static_cast<float>(std::clamp(fraction, 0.1, 1.0))};
}

int RocketBuild::StageOfQuest(QuestType type) {
    const int n = static_cast<int>(type) - static_cast<int>(QuestType::build_rocket_stage_1);
    const int rocketQuests =
        static_cast<int>(QuestType::build_rocket_stage_5) - static_cast<int>(QuestType::build_rocket_stage_1) + 1;
    return n >= 0 && n < rocketQuests ? n : -1;
}

RocketBuild::RocketBuild(PlayerData& playerData) : _playerData(playerData) {
    _dataReady = playerData.IsDataReady().Subscribe([this](bool ready) {
        if (ready) {
            Attach();
        } else {
            _progress.Dispose();
            _watched = nullptr;
        }
    });
}

RocketBuild::~RocketBuild() {
    _progress.Dispose();
    _dataReady.Dispose();
}

void RocketBuild::Attach() {
    GameState* state = _playerData.GetCurrentState();
    // Subscribing again to the same state would discard the baseline and hide the next finished
    // stage.
    if (state == _watched && _progress.IsActive()) return;
    _progress.Dispose();
    _watched = state;
    // Cleared before subscribing, so that a value delivered during Subscribe is taken as the
    // baseline.
    _seenProgress = false;
    if (state == nullptr) return;
    _progress = state->buildRocketProgress.Subscribe([this](const LargeNumber& p) { OnProgress(p); });
}

void RocketBuild::Update() {
    if (_playerData.IsDataReady().Value() && _playerData.GetCurrentState() != _watched) Attach();
}

void RocketBuild::OnProgress(const LargeNumber& progress) {
    GameState* state = _watched;
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (state == nullptr || settings == nullptr) return;
    const RocketStage before = _stage.Value();
    const bool live = _seenProgress;
    _seenProgress = true;
    const RocketStage now = Evaluate(settings->rocketStagesMilestones, progress);

    if (now.stage < 0) {
        state->rocketStageCount = -1;
    } else {
        // Compared with the stored stage, not the last published one, so loading a game in the
        // stage it already recorded reports nothing.
        if (now.stage != state->rocketStageCount) {
            AnalyticsManager::SetEventWithParams(
                ToString(AnalyticsKeys::stage_build),
                {{std::string(ToString(AnalyticsKeys::stage_number)), int32_t{now.stage}}});
        }
        state->rocketStageCount = now.stage;
    }
    _stage.SetValue(now);

    const bool advanced = before.stage >= 0 && (now.stage < 0 || now.stage > before.stage);
    if (live && advanced) {
        const int milestones = static_cast<int>(settings->rocketStagesMilestones.size());
        // A jump from stage 1 to stage 4 announces only 3; completing five milestones announces 4.
        _stageCompleted.OnNext(now.stage < 0 ? milestones - 1 : now.stage - 1);
    }
}

}  // namespace rf
