/*
 * Gives sync the running game's save as text, checks a text from elsewhere, and imports one into
 * the game. Each method asks for the session afresh and keeps no pointer to it, because a reload
 * replaces the session. Checking needs only a session, while importing and the played time also
 * need the main scene to be built.
 */
#include "composition/GameProgressSet.h"

#include "control/GameSession.h"
#include "control/extras/GameExtras.h"
#include "engine/Clock.h"
#include "numbers/Utils.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/SaveTransfer.h"

namespace rf {

GameProgressSet::GameProgressSet(std::function<GameSession*()> session) : _session(std::move(session)) {}

// `done` is called before this returns when there is no game, and otherwise from the read's
// callback, so a caller must cope with both.
void GameProgressSet::ReadText(std::function<void(const std::string& text, const std::string& error)> done) {
    GameSession* game = _session();
    if (game == nullptr) {
        done({}, "the game is loading");
        return;
    }
    // The newest game first; the read is queued behind its write.
    if (game->IsMainSceneBuilt()) game->Data().SaveCurrentData();
    // The callback owns `done` and captures neither this object nor the session.
    game->Storage().ReadFileAsync(game->SavePath().string(), [done = std::move(done)](const FileReadResult& read) {
        switch (read.status) {
            case FileReadResult::Status::Ok:
                done(read.text, {});
                break;
            // No save yet is not a failure: text and error are both empty, so only a filled error
            // means the read went wrong.
            case FileReadResult::Status::Missing:
            case FileReadResult::Status::Empty:
                done({}, {});
                break;
            case FileReadResult::Status::Error:
                done({}, read.error);
                break;
        }
    });
}

ProgressCheck GameProgressSet::Check(std::string_view text) const {
    ProgressCheck check;
    GameSession* game = _session();
    if (game == nullptr) {
        check.error = "the game is loading";
        return check;
    }
    const SavePreview preview =
        SaveTransfer::Preview(text, game->PassPhrase(), Clock::UnixNow(), game->Data().GetCurrentGameSettings());
    check.ok = preview.ok;
    check.error = preview.error;
    // A rejected text leaves the summary at its defaults.
    if (!preview.ok) return check;
    check.summary.run = preview.rocketStages;
    check.summary.cash = Utils::LNToString(preview.cash, 2);
    check.summary.lines = preview.lines;
    return check;
}

// An empty result means the import succeeded; anything else is the reason it did not.
std::string GameProgressSet::Apply(const std::string& text) {
    GameSession* game = _session();
    if (game == nullptr || !game->IsMainSceneBuilt()) return "the game is loading";
    const SavePreview preview = game->Extras().ImportSave(text);
    return preview.ok ? std::string() : preview.error;
}

// Zero also stands for no game or one still loading.
double GameProgressSet::SecondsPlayed() const {
    GameSession* game = _session();
    if (game == nullptr || !game->IsMainSceneBuilt()) return 0.0;
    return game->Extras().Statistics().Current().secondsPlayed;
}

}  // namespace rf
