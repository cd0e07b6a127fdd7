#include "players/ReturningPlayer.h"

#include "control/GameSession.h"

namespace rf {

ReturningPlayer::ReturningPlayer(GameSession& game, double sessionSeconds, int64_t awaySeconds)
    : GreedyPlayer(game), _sessionSeconds(sessionSeconds), _awaySeconds(awaySeconds), _sessionStart(game.GameTime()) {}

int64_t ReturningPlayer::LeaveFor() {
    // Half a frame's slack: game time is a sum of float frame lengths.
    const double slack = 0.5 * static_cast<double>(GameSession::kFrameSeconds);
    if (_game.GameTime() - _sessionStart + slack < _sessionSeconds) return 0;
    // Game time stands still while away: the next session starts now.
    _sessionStart = _game.GameTime();
    return _awaySeconds;
}

}  // namespace rf
