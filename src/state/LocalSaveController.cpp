/*
 * Loads a game through a chain of asynchronous reads and queues enciphered saves. LoadSaveFile
 * starts with the main file; Evaluate receives each read, decodes it, and either finishes the load
 * or goes on to the backup. Damaged files are queued for moving aside before the next read is
 * queued, and the storage runs its operations in order. The steps of a load share one Load object
 * and write their findings to _report, which the next load resets. A generation number makes late
 * answers to an older load harmless to the newer one's report.
 */
#include "state/LocalSaveController.h"

#include <exception>

#include "engine/Clock.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "state/GameState.h"
#include "state/SaveDocument.h"
#include "state/StringCipher.h"

namespace rf {

// What one load carries from the main file's read to the backup's. It is shared because it must
// outlive LoadSaveFile and travel with the queued callbacks; settings is a plain pointer, so its
// target has to stay alive until the load ends.
struct LocalSaveController::Load {
    uint64_t generation = 0;
    std::function<void(std::unique_ptr<GameState>)> onSuccess;
    std::function<void(const std::string&)> onFailure;
    const GameSettings* settings = nullptr;
    std::string failureText;  // what the main file's read said
};

// Each path is built from the member before it, so _folder, _savePath and _backupPath must stay
// declared in that order. A folder of "/data" gives "/data/saves" and "/data/saves.bak".
LocalSaveController::LocalSaveController(std::string passPhrase, std::string folder, Scheduler* scheduler)
    : _passPhrase(std::move(passPhrase)),
      _folder(folder.empty() ? DataPaths::DataDir().string() : std::move(folder)),
      _savePath(_folder + "/" + std::string(kFileName)),
      _backupPath(_savePath + std::string(kBackupSuffix)),
      _storage(scheduler) {}

std::string LocalSaveController::GetCurrentSavePath() const {
    return _savePath;
}

std::string LocalSaveController::GetBackupPath() const {
    return _backupPath;
}

DecodedSave LocalSaveController::Decode(std::string_view text, std::string_view passPhrase, int64_t now,
                                        const GameSettings* settings) {
    // The status starts as Damaged, so the early returns need only fill in the error.
    DecodedSave out;
    StringCipher::DecryptResult plain = StringCipher::Decrypt(text, passPhrase);
    if (!plain.ok) {
        out.error = "cannot decipher: " + plain.error;
        return out;
    }
    // A text that deciphers to nothing counts as empty, not damaged, so Evaluate tries the backup
    // without moving the file aside.
    if (plain.text.empty()) {
        out.status = DecodedSave::Status::Empty;
        return out;
    }
    return DecodeDocument(plain.text, now, settings);
}

DecodedSave LocalSaveController::DecodeDocument(std::string_view json, int64_t now, const GameSettings* settings) {
    DecodedSave out;
    LoadResult parsed;
    try {
        parsed = SaveDocument::Read(json);
    } catch (const std::exception& e) {
        // A file must never stop the game, whatever the parser thinks of it.
        parsed.error = e.what();
    }
    if (!parsed.Ok()) {
        out.error = "cannot read the document: " + parsed.error;
        return out;
    }
    // The game writes every key; one gone (a changed character of the
    // envelope's first block turns "playerMoney" into a stranger) would
    // otherwise load as a default without a word.
    if (!parsed.missingKeys.empty()) {
        // The message names one key and counts the others: three missing keys give the first name
        // and "and 2 more key(s)".
        const std::size_t more = parsed.missingKeys.size() - 1;
        out.error = "the document lacks \"" + parsed.missingKeys.front() + "\"" +
                    (more ? " and " + std::to_string(more) + " more key(s)" : std::string()) +
                    ", which the game always writes";
        return out;
    }
    // Works on the parsed state in place, so the state moved out below already holds the repaired
    // values. The check is kept in the result on both outcomes, as Evaluate reads its list of
    // repairs.
    out.check = SaveRepair::Repair(*parsed.state, now, settings);
    if (out.check.damaged) {
        out.error = "unsound values: " + out.check.reason;
        return out;
    }
    out.status = DecodedSave::Status::Ok;
    out.state = std::move(parsed.state);
    return out;
}

void LocalSaveController::LoadSaveFile(std::function<void(std::unique_ptr<GameState>)> onSuccess,
                                       std::function<void(const std::string&)> onFailure,
                                       const GameSettings* settings) {
    auto load = std::make_shared<Load>();
    // Raising the counter retires a load still under way: its next Evaluate sees the mismatch and
    // returns without calling either of its callbacks.
    load->generation = ++_loadGeneration;
    load->onSuccess = std::move(onSuccess);
    load->onFailure = std::move(onFailure);
    load->settings = settings;
    _report = SaveLoadReport{};
    ReadCandidate(std::move(load), false);
}

void LocalSaveController::ReadCandidate(std::shared_ptr<Load> load, bool backup) {
    const std::string path = backup ? GetBackupPath() : GetCurrentSavePath();
    _storage.ReadFileAsync(
        path, [this, load = std::move(load), backup](const FileReadResult& read) { Evaluate(load, backup, read); });
}

void LocalSaveController::KeepAside(const std::string& path, const std::string& why) {
    // The time is added to the full path, so "/data/saves" at 1700000000 becomes
    // "/data/saves.damaged-1700000000", next to the original.
    const std::string aside = path + std::string(kDamagedSuffix) + std::to_string(Clock::UnixNow());
    Log::Warning("save file '" + path + "' is damaged (" + why + "); keeping it aside");
    _report.damaged = true;
    // The first reason stays. When both files are damaged the report explains the main one, and
    // the backup's trouble appears only in the log.
    if (_report.reason.empty()) _report.reason = "'" + path + "': " + why;
    // Queued before any save, so no write can replace the file first; should
    // the move fail, the storage refuses to overwrite the file.
    const uint64_t generation = _loadGeneration;
    _storage.MoveAside(path, aside, [this, generation](const FileWriteResult& moved) {
        // The move may end after another load has reset the report, and its path must not be added
        // to that load's list.
        if (moved.ok && generation == _loadGeneration) {
            _report.keptAside.push_back(moved.path);
            Log::Info("damaged save kept as '" + moved.path + "'");
        }
    });
}

void LocalSaveController::Evaluate(std::shared_ptr<Load> load, bool backup, const FileReadResult& read) {
    if (load->generation != _loadGeneration) return;  // a newer load took over
    const std::string path = backup ? GetBackupPath() : GetCurrentSavePath();

    std::string damage;
    std::string emptyText;
    switch (read.status) {
        case FileReadResult::Status::Missing:
            emptyText = "File not found";
            break;
        case FileReadResult::Status::Empty:
            emptyText = "";
            break;
        case FileReadResult::Status::Error:
            // A read error counts as damage and leads to moving the file aside, unlike Unavailable
            // below, which leaves everything in place.
            damage = read.error;
            break;
        case FileReadResult::Status::Unavailable:
            // Perhaps whole, only out of reach: neither this file nor the
            // other may be replaced, so the load stops here.
            Log::Warning("save file cannot be opened: " + read.error);
            _report.unavailable = read.error;
            if (load->onFailure) load->onFailure(read.error);
            return;
        case FileReadResult::Status::Ok: {
            DecodedSave decoded = Decode(read.text, _passPhrase, Clock::UnixNow(), load->settings);
            if (decoded.status == DecodedSave::Status::Ok) {
                for (const auto& r : decoded.check.repairs) Log::Warning("save repaired: " + r);
                _report.repairs = decoded.check.repairs;
                _report.origin = backup ? SaveLoadReport::Origin::Backup : SaveLoadReport::Origin::SaveFile;
                if (backup) Log::Info("game restored from '" + path + "'");
                // The report is filled in before this call, so the callback can already consult
                // LastLoad. The state is handed over and no longer held here.
                if (load->onSuccess) load->onSuccess(std::move(decoded.state));
                return;
            }
            if (decoded.status == DecodedSave::Status::Empty) {
                emptyText = "empty save file";
            } else {
                damage = decoded.error;
            }
            break;
        }
    }

    if (!damage.empty()) KeepAside(path, damage);
    if (!backup) {
        // Remembered for the case where the backup gives no game either. A missing main file
        // followed by an empty backup still reports "File not found".
        load->failureText = damage.empty() ? emptyText : damage;
        ReadCandidate(std::move(load), true);
        return;
    }
    // Damage in either file takes precedence over the main file's text. A move of the backup has
    // only been queued by now, so keptAside may gain its path after this callback has run.
    if (load->onFailure) load->onFailure(_report.damaged ? _report.reason : load->failureText);
}

void LocalSaveController::SaveProgress(const std::string& jsonToSave, std::function<void()> onSuccess) {
    // The text is copied because the caller's reference may be gone when the worker runs. The pass
    // phrase is only pointed to, which relies on it outliving _storage and staying unchanged.
    _storage.WriteMadeString(
        _savePath, [json = jsonToSave, pass = &_passPhrase] { return StringCipher::Encrypt(json, *pass); },
        std::move(onSuccess), _backupPath);
}

void LocalSaveController::SaveProgress(std::shared_ptr<const SaveSnapshot> snapshot, std::function<void()> onSuccess) {
    _storage.WriteMadeString(
        _savePath,
        [snapshot = std::move(snapshot), pass = &_passPhrase] {
            // Both steps run on the worker. An exception from either is caught by the storage's
            // job and becomes a failed write, with the save file not touched.
            return StringCipher::Encrypt(SaveDocument::Write(*snapshot), *pass);
        },
        std::move(onSuccess), _backupPath);
}

}  // namespace rf
