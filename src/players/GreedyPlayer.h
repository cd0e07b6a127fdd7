#pragma once

#include "players/HeadlessPlayer.h"

namespace rf {

// Between frames it taps every station no manager runs (an idle bought line;
// the lift or a delivery man resting while there is stock to carry), then
// buys the cheapest affordable purchase, again and again while one is
// affordable.
class GreedyPlayer : public HeadlessPlayer {
public:
    explicit GreedyPlayer(GameSession& game) : HeadlessPlayer(game) {}

    void Act() override;

protected:
    void Tap();
    // One purchase; false when nothing is affordable.
    bool BuyCheapest();
};

}  // namespace rf
