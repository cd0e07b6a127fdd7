/*
 * Plays greedily, times each run and, after a launch, may turn investors into boardroom levels.
 * Act keeps a fixed order: play, log, launch, swap the logs, spend. Log fills _run while a run
 * lasts; at a launch it becomes _lastRun, from which Saving estimates in seconds what a level is
 * worth. SpendInvestors sets that against the level's cost in the same unit and buys the best one
 * until none gains.
 */
#include "players/LaunchingPlayer.h"

#include <array>
#include <cstddef>

#include "control/GameSession.h"
#include "control/launch/Boardroom.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// Seconds from the run's start until `count` was first reached; negative
// when it never was.
double TimeTo(const std::vector<double>& at, int count) {
    // A count of zero is held from the start, so it needs no entry.
    if (count <= 0) return 0.0;
    return static_cast<std::size_t>(count) < at.size() ? at[static_cast<std::size_t>(count)] : -1.0;
}

// Records the first time each count up to `count` is reached.
void Reach(std::vector<double>& at, int count, double time) {
    if (count < 0) return;
    // New slots start at -1.0, and the loop below fills downward until it meets a recorded time.
    // With times for counts 0 and 1, reaching 3 at 40 seconds writes 40 to slots 3 and 2 and
    // leaves slot 1 alone. Skipped counts get a time this way, and earlier times stay.
    if (at.size() <= static_cast<std::size_t>(count)) at.resize(static_cast<std::size_t>(count) + 1, -1.0);
    for (int n = count; n >= 0 && at[static_cast<std::size_t>(n)] < 0.0; --n) at[static_cast<std::size_t>(n)] = time;
}

bool IsManager(HeadlessPlayer::Kind kind) {
    return kind == HeadlessPlayer::Kind::LineManager || kind == HeadlessPlayer::Kind::ShopManager ||
           kind == HeadlessPlayer::Kind::LiftManager;
}

}  // namespace

void LaunchingPlayer::Act() {
    GreedyPlayer::Act();
    Log();
    RocketLaunch& launches = _game.Launches();
    if (!launches.CanLaunch()) return;
    // Taken before Launch, so the entry holds the offer as it stood before the launch changes the
    // game.
    const Launched launched{_game.GameTime(), launches.Preview()};
    if (!_game.Launch()) return;
    _launched.push_back(launched);
    // The finished log must be in _lastRun before SpendInvestors reads it. _run then gets a fresh
    // RunLog, because the content of a moved-from vector is not specified. The history runs on
    // across launches, so historyStart marks where the new run's purchases begin.
    _lastRun = std::move(_run);
    _run = RunLog{};
    _run.start = _game.GameTime();
    _run.historyStart = History().size();
    if (_boardroomShare > 0.0) SpendInvestors(launched);
}

void LaunchingPlayer::Log() {
    if (!_game.IsMainSceneBuilt()) return;
    const double t = _game.GameTime() - _run.start;
    int lines = 0;
    for (const auto& line : _game.Lines().GetGenerators()) lines += line->IsOwned().Value() ? 1 : 0;
    Reach(_run.linesAt, lines, t);
    if (const Porter* lift = _game.Delivery().GetMainPorter()) Reach(_run.liftAt, lift->State().porterLevel, t);
}

double LaunchingPlayer::Saving(BoardroomUpgrade upgrade, const BoardroomQuote& quote, double runAhead,
                               double speedUp) const {
    const auto headStart = [&](const std::vector<double>& at) {
        const double now = TimeTo(at, static_cast<int>(quote.effect));
        const double next = TimeTo(at, static_cast<int>(quote.effectAfter));
        // Beyond what the last run reached nothing is known.
        if (now < 0.0 || next < 0.0) return 0.0;
        // For an effect going from 2 to 3, reached at 100 and 400 seconds, a speedUp of 1.5 gives
        // 300 / 1.5 = 200 seconds saved.
        return (next - now) / speedUp;
    };
    switch (upgrade) {
        case BoardroomUpgrade::StartLines:
            return headStart(_lastRun.linesAt);
        case BoardroomUpgrade::LiftStart:
            return headStart(_lastRun.liftAt);
        case BoardroomUpgrade::Managers: {
            // The run's time, as a rough stand-in, in the share the managers took of its spending.
            LargeNumber managers, all;
            const auto& history = History();
            for (std::size_t i = _lastRun.historyStart; i < history.size(); ++i) {
                if (history[i].time >= _run.start) break;
                all = all + history[i].price;
                if (IsManager(history[i].kind)) managers = managers + history[i].price;
            }
            // Without any spending the share below would divide by zero.
            if (!(all > LargeNumber{})) return 0.0;
            const double share = (managers / all).Standard();
            // With 1000 seconds ahead, a share of 0.2 and an effect falling from 1.0 to 0.9, the
            // saving is 20 seconds.
            return runAhead * share * (quote.effect - quote.effectAfter);
        }
        case BoardroomUpgrade::VideoBoosters:
        case BoardroomUpgrade::SpecialUnits:
        case BoardroomUpgrade::TimeAway:
            break;
    }
    return 0.0;
}

void LaunchingPlayer::SpendInvestors(const Launched& launched) {
    Boardroom& board = _game.Board();
    const double lastRun = launched.time - _lastRun.start;
    const double prestigeCoef = _game.Settings().prestigeCoef;
    for (;;) {
        // Read anew in each pass, because a purchase can lower the investors and with them the
        // factor and the price cap. With a preview factor of 2 and a factor of 3 now, speedUp is
        // 1.5, and a last run of 900 seconds gives 600 ahead.
        const LargeNumber investors = _game.Launches().Investors();
        const double factorBefore = launched.preview.factor.Standard();
        const double factorNow = (LargeNumber(1.0) + investors * prestigeCoef).Standard();
        // Runs shorten about as the factor grows.
        const double speedUp = factorNow / factorBefore;
        const double runAhead = lastRun / speedUp;
        const BoardroomUpgrade* best = nullptr;
        // Starting from 0 with a strict comparison means a level that merely breaks even is not
        // bought.
        double bestGain = 0.0;
        for (const BoardroomUpgrade& upgrade : kBoardroomUpgrades) {
            const BoardroomQuote q = board.Quote(upgrade);
            if (!q.purchase.affordable || q.purchase.price > investors * _boardroomShare) continue;
            // The income the price's investors would have added over the run.
            const double cost = runAhead * prestigeCoef * q.purchase.price.Standard() / factorNow;
            // With 600 seconds ahead, a coefficient of 0.02, a price of 10 and a factor of 3, the
            // cost is 40 seconds, so a saving of 50 leaves a gain of 10.
            const double gain = Saving(upgrade, q, runAhead, speedUp) - cost;
            if (gain > bestGain) {
                best = &upgrade;
                bestGain = gain;
            }
        }
        // A refused purchase must end the loop too, or the same level could be picked again
        // without end.
        if (best == nullptr || board.Buy(*best) != PurchaseResult::Bought) return;
    }
}

}  // namespace rf
