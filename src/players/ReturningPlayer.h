#pragma once

#include <cstdint>

#include "players/GreedyPlayer.h"

namespace rf {

// A player who comes back now and then: plays greedily for a session, then
// leaves the game for a fixed time, again and again.
class ReturningPlayer final : public GreedyPlayer {
public:
    ReturningPlayer(GameSession& game, double sessionSeconds, int64_t awaySeconds);

    int64_t LeaveFor() override;

private:
    double _sessionSeconds;
    int64_t _awaySeconds;
    double _sessionStart;
};

}  // namespace rf
