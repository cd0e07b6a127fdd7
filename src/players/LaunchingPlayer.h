#pragma once

#include <vector>

#include "control/launch/RocketLaunch.h"
#include "players/GreedyPlayer.h"

namespace rf {

// A greedy player who launches the rocket as soon as it stands finished and
// plays the next run the same way.
class LaunchingPlayer final : public GreedyPlayer {
public:
    struct Launched {
        double time = 0.0;      // game seconds
        LaunchPreview preview;  // what the launch gave, as offered
    };

    explicit LaunchingPlayer(GameSession& game) : GreedyPlayer(game) {}

    void Act() override;

    const std::vector<Launched>& Launches() const { return _launched; }

private:
    std::vector<Launched> _launched;
};

}  // namespace rf
