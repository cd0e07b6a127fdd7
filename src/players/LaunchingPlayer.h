#pragma once

#include <vector>

#include "control/launch/RocketLaunch.h"
#include "players/GreedyPlayer.h"

namespace rf {

struct BoardroomQuote;
enum class BoardroomUpgrade;

// A greedy player who launches the rocket as soon as it stands finished and
// plays the next run the same way. With a boardroom share, right after each
// launch it buys boardroom levels that pay back within the run ahead, while
// each costs at most the share of the investors held. What a level saves is
// read from the run just ended: a head start saves the time that run took
// to reach it, cheaper managers their share of its spending; the videos,
// special units and time away this player never uses save nothing. What a
// level costs is the income its investors would have added over the run.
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
    // When the run first had each count of lines and each lift level, in
    // seconds from its start (negative: not reached).
    struct RunLog {
        double start = 0.0;
        std::vector<double> linesAt;
        std::vector<double> liftAt;
        std::size_t historyStart = 0;  // where the run begins in History()
    };

    void Log();
    void SpendInvestors(const Launched& launched);
    // Seconds of the run ahead the next level of `upgrade` saves.
    double Saving(BoardroomUpgrade upgrade, const BoardroomQuote& quote, double runAhead, double speedUp) const;

    double _boardroomShare;
    std::vector<Launched> _launched;
    RunLog _run;
    RunLog _lastRun;
};

}  // namespace rf
