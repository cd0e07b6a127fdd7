#pragma once

#include <functional>

#include "control/sync/IProgressSet.h"

namespace rf {

class GameSession;

// The progress of the game being played, as sync reads and replaces it:
// today the save's text through the export's and the import's own paths.
class GameProgressSet final : public IProgressSet {
public:
    // `session` yields the game of the moment (a reload makes a new one),
    // or null between games.
    explicit GameProgressSet(std::function<GameSession*()> session);

    void ReadText(std::function<void(const std::string& text, const std::string& error)> done) override;
    ProgressCheck Check(std::string_view text) const override;
    std::string Apply(const std::string& text) override;
    double SecondsPlayed() const override;

private:
    std::function<GameSession*()> _session;
};

}  // namespace rf
