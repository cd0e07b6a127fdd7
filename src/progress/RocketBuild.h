#pragma once

#include <span>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/QuestType.h"

namespace rf {

class GameState;
class PlayerData;

// Where the rocket stands for a rocket progress: the stage under
// construction (-1 once complete) and how far its picture has faded in.
struct RocketStage {
    int stage = 0;
    float alpha = 1.0f;
    friend bool operator==(const RocketStage&, const RocketStage&) = default;
};

// The rocket, built stage by stage as the rocket progress grows. It follows
// the current game's progress against the settings' stage milestones,
// stores the stage under construction in the game state (-1 once the rocket
// is complete), reports each new stage to analytics, and tells the views:
// the stage as an observable, and every milestone passed while playing as an
// event (not the stage a game is loaded with).
class RocketBuild {
public:
    explicit RocketBuild(PlayerData& playerData);
    ~RocketBuild();
    RocketBuild(const RocketBuild&) = delete;
    RocketBuild& operator=(const RocketBuild&) = delete;

    static RocketStage Evaluate(std::span<const LargeNumber> milestones, const LargeNumber& progress);
    // The stage a quest builds: 0 for "build_rocket_stage_1" … 4; -1 for
    // every other quest.
    static int StageOfQuest(QuestType type);

    // Follows the current game again when it was replaced; the data-ready
    // flag does this by itself.
    void Attach();
    // Once a frame: catches a game replaced without the data-ready flag
    // going down (a test's hand-made state).
    void Update();

    const ReactiveProperty<RocketStage>& Stage() const { return _stage; }
    // The highest stage finished by a progress change while playing (after
    // a jump over several milestones, the last of them).
    const Subject<int>& StageCompleted() const { return _stageCompleted; }
    const GameState* WatchedState() const { return _watched; }

private:
    void OnProgress(const LargeNumber& progress);

    PlayerData& _playerData;
    GameState* _watched = nullptr;
    Subscription _dataReady;
    Subscription _progress;
    bool _seenProgress = false;
    ReactiveProperty<RocketStage> _stage;
    Subject<int> _stageCompleted;
};

}  // namespace rf
