#pragma once

#include <functional>
#include <string>

#include "control/sync/IProgressSet.h"

namespace rf {

class GameExtras;
class LocalStorageHelper;
class PlayerData;

// The parts of the game of the moment that its progress is read from and
// replaced through (a reload makes new ones). Null data: no game yet.
struct ProgressParts {
    PlayerData* data = nullptr;
    LocalStorageHelper* storage = nullptr;
    // Null until the game can be played (its main scene is built).
    GameExtras* extras = nullptr;
    std::string savePath;
    std::string passPhrase;
};

// The progress of the game being played, as sync reads and replaces it:
// the whole set as the export writes it, that text enciphered as the save
// is (the statistics and records are not left readable on the server),
// and the import's checks and replacement. A remote text holding only the
// save's line (or a plain export) is still read.
class GameProgressSet final : public IProgressSet {
public:
    explicit GameProgressSet(std::function<ProgressParts()> parts);

    void ReadText(std::function<void(const std::string& text, const std::string& error)> done) override;
    ProgressCheck Check(std::string_view text) const override;
    std::string Apply(const std::string& text) override;
    double SecondsPlayed() const override;

private:
    std::function<ProgressParts()> _parts;
};

}  // namespace rf
