#include "control/sync/GameProgressSet.h"

#include "control/extras/GameExtras.h"
#include "engine/Clock.h"
#include "numbers/Utils.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/SaveTransfer.h"

namespace rf {

GameProgressSet::GameProgressSet(std::function<ProgressParts()> parts) : _parts(std::move(parts)) {}

void GameProgressSet::ReadText(std::function<void(const std::string& text, const std::string& error)> done) {
    const ProgressParts game = _parts();
    if (game.data == nullptr || game.storage == nullptr) {
        done({}, "the game is loading");
        return;
    }
    // The newest game first; the read is queued behind its write.
    if (game.extras != nullptr) game.data->SaveCurrentData();
    game.storage->ReadFileAsync(game.savePath, [done = std::move(done)](const FileReadResult& read) {
        switch (read.status) {
            case FileReadResult::Status::Ok:
                done(read.text, {});
                break;
            case FileReadResult::Status::Missing:
            case FileReadResult::Status::Empty:
                done({}, {});
                break;
            case FileReadResult::Status::Error:
            case FileReadResult::Status::Unavailable:
                done({}, read.error);
                break;
        }
    });
}

ProgressCheck GameProgressSet::Check(std::string_view text) const {
    ProgressCheck check;
    const ProgressParts game = _parts();
    if (game.data == nullptr) {
        check.error = "the game is loading";
        return check;
    }
    const SavePreview preview =
        SaveTransfer::Preview(text, game.passPhrase, Clock::UnixNow(), game.data->GetCurrentGameSettings());
    check.ok = preview.ok;
    check.error = preview.error;
    if (!preview.ok) return check;
    check.summary.run = preview.rocketStages;
    check.summary.cash = Utils::LNToString(preview.cash, 2);
    check.summary.lines = preview.lines;
    return check;
}

std::string GameProgressSet::Apply(const std::string& text) {
    const ProgressParts game = _parts();
    if (game.extras == nullptr) return "the game is loading";
    const SavePreview preview = game.extras->ImportSave(text);
    return preview.ok ? std::string() : preview.error;
}

double GameProgressSet::SecondsPlayed() const {
    const ProgressParts game = _parts();
    if (game.extras == nullptr) return 0.0;
    return game.extras->Statistics().Current().secondsPlayed;
}

}  // namespace rf
