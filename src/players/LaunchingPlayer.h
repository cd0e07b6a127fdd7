#pragma once

#include <vector>

#include "control/launch/RocketLaunch.h"
#include "players/GreedyPlayer.h"

namespace rf {

// A greedy player who launches the rocket as soon as it stands finished and
// plays the next run the same way. With a boardroom share, right after each
// launch it buys the boardroom's cheapest level while that costs at most the
// share of the investors held.
class LaunchingPlayer final : public GreedyPlayer {
public:
    struct Launched {
        double time = 0.0;      // game seconds
        LaunchPreview preview;  // what the launch gave, as offered
    };

    // `boardroomShare`: 0 spends nothing; at most 1.
    explicit LaunchingPlayer(GameSession& game, double boardroomShare = 0.0)
        : GreedyPlayer(game), _boardroomShare(boardroomShare) {}

    void Act() override;

    const std::vector<Launched>& Launches() const { return _launched; }

private:
    void SpendInvestors();

    double _boardroomShare;
    std::vector<Launched> _launched;
};

}  // namespace rf
