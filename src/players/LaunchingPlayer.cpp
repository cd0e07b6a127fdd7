#include "players/LaunchingPlayer.h"

#include <array>

#include "control/GameSession.h"
#include "control/launch/Boardroom.h"

namespace rf {

void LaunchingPlayer::Act() {
    GreedyPlayer::Act();
    RocketLaunch& launches = _game.Launches();
    if (!launches.CanLaunch()) return;
    const Launched launched{_game.GameTime(), launches.Preview()};
    if (!_game.Launch()) return;
    _launched.push_back(launched);
    if (_boardroomShare > 0.0) SpendInvestors();
}

void LaunchingPlayer::SpendInvestors() {
    Boardroom& board = _game.Board();
    for (;;) {
        const BoardroomQuote* cheapest = nullptr;
        std::array<BoardroomQuote, kBoardroomUpgrades.size()> quotes;
        for (std::size_t i = 0; i < kBoardroomUpgrades.size(); ++i) {
            quotes[i] = board.Quote(kBoardroomUpgrades[i]);
            if (quotes[i].purchase.affordable &&
                (cheapest == nullptr || quotes[i].purchase.price < cheapest->purchase.price))
                cheapest = &quotes[i];
        }
        if (cheapest == nullptr || cheapest->purchase.price > _game.Launches().Investors() * _boardroomShare) return;
        const auto upgrade = kBoardroomUpgrades[static_cast<std::size_t>(cheapest - quotes.data())];
        if (board.Buy(upgrade) != PurchaseResult::Bought) return;
    }
}

}  // namespace rf
