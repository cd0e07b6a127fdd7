#include "players/LaunchingPlayer.h"

#include "control/GameSession.h"

namespace rf {

void LaunchingPlayer::Act() {
    GreedyPlayer::Act();
    RocketLaunch& launches = _game.Launches();
    if (!launches.CanLaunch()) return;
    const Launched launched{_game.GameTime(), launches.Preview()};
    if (_game.Launch()) _launched.push_back(launched);
}

}  // namespace rf
