/*
 * Reads the running game's progress into one enciphered text and puts such a text back in its
 * place. Reading first has the game save itself, then walks the files of the progress set one at a
 * time through the storage's queue, and finally exports and enciphers what was collected. Checking
 * and applying both open the text the same way before handing it to the import code. The game's
 * parts are asked for anew in each call, because a reload replaces them, and calls made before the
 * parts exist get an error or a zero.
 */
#include "control/sync/GameProgressSet.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "control/extras/GameExtras.h"
#include "engine/Clock.h"
#include "numbers/Utils.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/ProgressSet.h"
#include "state/SaveTransfer.h"
#include "state/StringCipher.h"

namespace rf {

namespace {

// The result is a view into the caller's characters and must not outlive them.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The text the import's checks read: the export inside a sync envelope,
// else the text itself (a save's line, a plain export, or something the
// checks refuse by name).
std::string Opened(std::string_view text, std::string_view passPhrase) {
    // Trimming has to come first, because the first character decides the branch: with a blank in
    // front, a plain '{' text would be sent to the cipher.
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed.front() == '{') return std::string(trimmed);
    StringCipher::DecryptResult plain = StringCipher::Decrypt(trimmed, passPhrase);
    if (plain.ok) {
        // Deciphering can also succeed on a save's own line, so the content has to show it is an
        // export. With exceptions off, a failed parse gives a value that is not an object and the
        // text falls through unchanged.
        const nlohmann::json doc = nlohmann::json::parse(plain.text, nullptr, false);
        if (doc.is_object() && doc.contains("rocket_factory_progress")) return std::move(plain.text);
    }
    return std::string(trimmed);
}

// Maps a side file's name to its slot in the export; the pointer is valid as long as `files` is.
// The save has no slot here, since Next stores it itself. A side file added to ProgressSet::kFiles
// needs a branch here too, or reading the set throws.
std::optional<std::string>* FileIn(ProgressTexts& files, std::string_view name) {
    if (name == LaunchRecord::kFileName) return &files.launches;
    if (name == GameStatistics::kFileName) return &files.statistics;
    if (name == PreferenceStore::kFileName) return &files.prefs;
    if (name == AchievementRecord::kFileName) return &files.achievements;
    throw std::logic_error("sync: the progress set has a file the export does not carry: " + std::string(name));
}

// Reads the set's files one after the other, each queued behind the
// storage's writes, and hands the texts on; `error` names the first that
// cannot be read.
struct SetRead {
    // Borrowed, not owned: it has to stay valid until the last read has been answered.
    LocalStorageHelper* storage = nullptr;
    std::filesystem::path dir;
    // The save is read from its full path, while the other files are looked up by name in `dir`.
    std::string savePath;
    ProgressTexts files;
    // Set once the save file has given a text; it tells "nothing saved yet" from a set that can be
    // exported.
    bool saved = false;
    // Index into ProgressSet::kFiles of the file being read.
    std::size_t next = 0;
    std::function<void(const ProgressTexts& files, bool saved, const std::string& error)> done;

    // Handles one file per call and calls itself from the read's callback. Each callback holds the
    // shared pointer, which is what keeps the texts alive between reads. The chain ends after the
    // last file, at a missing save or at the first error, and each of these ends calls `done`
    // once.
    static void Next(const std::shared_ptr<SetRead>& read) {
        if (read->next == ProgressSet::kFiles.size()) {
            read->done(read->files, read->saved, {});
            return;
        }
        const std::string_view name = ProgressSet::kFiles[read->next].name;
        // The save has to stay first in kFiles: the chain can then stop before the side files when
        // there is no save.
        const bool isSave = read->next == 0;
        const std::string path = isSave ? read->savePath : (read->dir / std::string(name)).string();
        read->storage->ReadFileAsync(path, [read, name, isSave](const FileReadResult& r) {
            switch (r.status) {
                case FileReadResult::Status::Ok:
                    if (isSave) {
                        read->files.save = r.text;
                        read->saved = true;
                    } else {
                        *FileIn(read->files, name) = r.text;
                    }
                    break;
                case FileReadResult::Status::Missing:
                case FileReadResult::Status::Empty:
                    // Nothing saved yet: the side files say nothing without it.
                    if (isSave) {
                        read->done(read->files, false, {});
                        return;
                    }
                    // A missing or empty side file is no error; its optional stays unset and the
                    // next file is read.
                    break;
                // One unreadable file fails the whole set, so that an export lacking a record is
                // not passed off as complete.
                case FileReadResult::Status::Error:
                case FileReadResult::Status::Unavailable:
                    read->done(read->files, false, r.error);
                    return;
            }
            ++read->next;
            Next(read);
        });
    }
};

}  // namespace

GameProgressSet::GameProgressSet(std::function<ProgressParts()> parts) : _parts(std::move(parts)) {}

// Both an error and "nothing saved" give an empty text; only the error string tells them apart.
// With the game's data or storage missing, `done` is called before this method returns.
void GameProgressSet::ReadText(std::function<void(const std::string& text, const std::string& error)> done) {
    const ProgressParts game = _parts();
    if (game.data == nullptr || game.storage == nullptr) {
        done({}, "the game is loading");
        return;
    }
    // The newest game and records first; the reads are queued behind them.
    if (game.extras != nullptr) game.extras->SaveProgress();
    auto read = std::make_shared<SetRead>();
    read->storage = game.storage;
    read->savePath = game.savePath;
    // The side files are looked for in the folder that holds the save.
    read->dir = std::filesystem::path(game.savePath).parent_path();
    // The pass phrase is copied into the callback because `game` is a local that is gone when the
    // reads finish.
    read->done = [passPhrase = game.passPhrase, done = std::move(done)](const ProgressTexts& files, bool saved,
                                                                        const std::string& error) {
        if (!error.empty() || !saved) {
            done({}, error);
            return;
        }
        std::string text;
        // This runs from a storage callback, where ReadText's caller is no longer on the stack to
        // catch anything, so a cipher failure is passed on as an error text.
        try {
            text = StringCipher::Encrypt(SaveTransfer::ExportText(files), passPhrase);
        } catch (const std::exception& e) {
            done({}, std::string("cannot encipher: ") + e.what());
            return;
        }
        done(text, {});
    };
    SetRead::Next(read);
}

// Needs only the game's data, not the extras, so a text can pass here while Apply still answers
// that the game is loading. On failure the summary keeps its defaults.
ProgressCheck GameProgressSet::Check(std::string_view text) const {
    ProgressCheck check;
    const ProgressParts game = _parts();
    if (game.data == nullptr) {
        check.error = "the game is loading";
        return check;
    }
    // The current game's settings go along with the text, so the check is made against the game
    // that is loaded now.
    const SavePreview preview = SaveTransfer::Preview(Opened(text, game.passPhrase), game.passPhrase, Clock::UnixNow(),
                                                      game.data->GetCurrentGameSettings());
    check.ok = preview.ok;
    check.error = preview.error;
    if (!preview.ok) return check;
    check.summary.run = preview.rocketStages;
    check.summary.cash = Utils::LNToString(preview.cash, 2);
    check.summary.lines = preview.lines;
    return check;
}

// Opens the text exactly as Check does, so both judge the same content. An empty result means the
// import took it.
std::string GameProgressSet::Apply(const std::string& text) {
    const ProgressParts game = _parts();
    if (game.extras == nullptr) return "the game is loading";
    const SavePreview preview = game.extras->ImportSave(Opened(text, game.passPhrase));
    return preview.ok ? std::string() : preview.error;
}

// Gives zero until the game can be played, which is not the same as a record of no play.
double GameProgressSet::SecondsPlayed() const {
    const ProgressParts game = _parts();
    if (game.extras == nullptr) return 0.0;
    return game.extras->Statistics().Current().secondsPlayed;
}

}  // namespace rf
