#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

class GameSession;

// A built-in player for the headless game. It is asked once after every
// frame and acts through the operations the views use (taps, Purchases, the
// tutorial's reports). A player may also leave the game for a while; its
// owner then settles that time as a return from the background.
class HeadlessPlayer {
public:
    enum class Kind { Worker, UnlockLine, LineManager, ShopManager, LiftManager, LiftLevel, WarehouseLevel };

    struct Bought {
        double time = 0.0;  // game seconds
        Kind kind = Kind::Worker;
        int line = -1;  // the line, for the line purchases
        LargeNumber price;
    };

    explicit HeadlessPlayer(GameSession& game) : _game(game) {}
    virtual ~HeadlessPlayer() = default;
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    // Taps and buys; call once after every frame.
    virtual void Act() = 0;
    // Seconds the player leaves the game for, asked after Act; 0 while it
    // stays.
    virtual int64_t LeaveFor() { return 0; }

    const std::vector<Bought>& History() const { return _bought; }
    // Game time of the first purchase of this kind (of this line for an
    // unlock), or a negative value when none was made.
    double FirstTime(Kind kind, int line = -1) const;
    // The first hire of any manager, or negative.
    double FirstManagerTime() const;

    static std::string Describe(const Bought& bought);
    // Purchases worth a line of their own in a log: lines and managers.
    static bool IsMilestone(Kind kind);

protected:
    // Buys one of `kind` (for `line` where it is a line purchase) through the
    // game's Purchases and records it; false when it was not bought.
    bool Buy(Kind kind, int line);

    GameSession& _game;

private:
    std::vector<Bought> _bought;
};

}  // namespace rf
