#pragma once

#include <string>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

class HeadlessGame;

// A built-in player for the headless game. Between frames it taps every
// station no manager runs (an idle bought line; the lift or a delivery man
// resting while there is stock to carry), then buys the cheapest affordable
// purchase, again and again while one is affordable.
class GreedyPlayer {
public:
    enum class Kind { Worker, UnlockLine, LineManager, ShopManager, LiftManager, LiftLevel, WarehouseLevel };

    struct Bought {
        double time = 0.0;  // game seconds
        Kind kind = Kind::Worker;
        int line = -1;  // the line, for the line purchases
        LargeNumber price;
    };

    explicit GreedyPlayer(HeadlessGame& game) : _game(game) {}

    // Taps and buys; call once after every frame.
    void Act();

    const std::vector<Bought>& History() const { return _bought; }
    // Game time of the first purchase of this kind (of this line for an
    // unlock), or a negative value when none was made.
    double FirstTime(Kind kind, int line = -1) const;
    // The first hire of any manager, or negative.
    double FirstManagerTime() const;

    static std::string Describe(const Bought& bought);

private:
    void Tap();
    // One purchase; false when nothing is affordable.
    bool BuyCheapest();

    HeadlessGame& _game;
    std::vector<Bought> _bought;
};

}  // namespace rf
