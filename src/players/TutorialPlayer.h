#pragma once

#include "engine/Reactive.h"
#include "players/GreedyPlayer.h"

namespace rf {

// A new player who follows the tutorial's arrows promptly: each arrow is
// answered `reactionSeconds` after it appears, by doing what it points at
// and nothing else. Between the guided steps (the free phase) it taps the
// line and the lift whenever they rest, as their reminders ask, and hires
// the line manager once it can. From the tutorial's end it plays greedily.
class TutorialPlayer final : public GreedyPlayer {
public:
    static constexpr double kPromptReactionSeconds = 1.0;

    explicit TutorialPlayer(GameSession& game, double reactionSeconds = kPromptReactionSeconds);

    void Act() override;

    // Game time the tutorial ended (the line manager hired), or negative.
    double FinishedAt() const { return _finishedAt; }

private:
    void FollowArrow(int step);
    void FreePhase(int step);

    double _reactionSeconds;
    Subscription _step;
    double _shownAt = 0.0;
    bool _answered = false;
    // The guided start of the first line runs; its end moves the chain on.
    bool _guidedCycleRuns = false;
    // The manager the last manager arrow pointed at.
    bool _shopManagerPointed = true;
    double _finishedAt = -1.0;
};

}  // namespace rf
