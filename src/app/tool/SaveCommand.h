#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace rf {

class GameState;

// `save decode|encode|check`: reads, writes and checks save files the way
// the game does, with the game's pass phrase.
class SaveCommand {
public:
    static int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

    // {"cash":"...","cashCoefficient":C,"cashMagnitude":M,"linesBought":N,
    // "line1Workers":N,"liftLevel":N,"warehouseLevel":N,"questType":N,
    // "repairs":N} for a validated game, without the line feed.
    static std::string SummaryLine(const GameState& game, std::size_t repairs);
};

}  // namespace rf
