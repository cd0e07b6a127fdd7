#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/LocalStorageHelper.h"
#include "state/SaveRepair.h"

namespace rf {

class GameState;
class Scheduler;
struct GameSettings;
struct SaveSnapshot;

// Where the game that was loaded came from, and what went wrong on the way.
struct SaveLoadReport {
    enum class Origin { NewGame, SaveFile, Backup };
    Origin origin = Origin::NewGame;
    // A save file existed but could not be used; the player should be told.
    bool damaged = false;
    std::string reason;                  // why, naming the file
    std::vector<std::string> keptAside;  // where the unusable files went, once moved
    std::vector<std::string> repairs;    // values set to their nearest sound value
    // A save file that could not be opened or read (no permission, an I/O
    // error, not a regular file): why, naming it. Nothing was loaded, moved
    // or written; the game must not go on.
    std::string unavailable;
};

// A save text turned back into a game: deciphered, parsed and checked.
struct DecodedSave {
    enum class Status { Ok, Empty, Damaged };
    Status status = Status::Damaged;
    std::unique_ptr<GameState> state;
    std::string error;  // what is wrong (Damaged)
    SaveCheck check;
};

// The middle layer of saving: enciphers the document and hands the text to
// the storage, and on load deciphers what the storage read. A file that
// exists but cannot be used is moved aside ("saves.damaged-<unix time>") and
// the backup "saves.bak" is tried before a new game starts.
class LocalSaveController {
public:
    static constexpr std::string_view kFileName = "saves";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kDamagedSuffix = ".damaged-";

    // `folder` holds the save file; empty means the per-user data folder.
    LocalSaveController(std::string passPhrase, std::string folder = {}, Scheduler* scheduler = nullptr);

    // Reads "saves" (or its backup). onSuccess gets the checked, not yet
    // validated game; onFailure gets the failure text ("File not
    // found", "" for an empty file, "empty save file") or, when files were
    // damaged, the reason. Completion runs on the main thread.
    void LoadSaveFile(std::function<void(std::unique_ptr<GameState>)> onSuccess,
                      std::function<void(const std::string&)> onFailure, const GameSettings* settings = nullptr);
    // Enciphers and writes on the saving worker.
    void SaveProgress(const std::string& jsonToSave, std::function<void()> onSuccess);
    // Writes the snapshot's document, enciphered, all on the saving worker:
    // the calling frame only queues it. The snapshot is read until the write
    // is done or superseded, and must not change while anyone else holds it.
    void SaveProgress(std::shared_ptr<const SaveSnapshot> snapshot, std::function<void()> onSuccess);

    std::string GetCurrentSavePath() const;
    std::string GetBackupPath() const;
    const SaveLoadReport& LastLoad() const { return _report; }
    LocalStorageHelper& Storage() { return _storage; }

    // The whole way back from file text to a checked game, for the game and
    // the tool alike.
    static DecodedSave Decode(std::string_view text, std::string_view passPhrase, int64_t now,
                              const GameSettings* settings = nullptr);
    // The part after the cipher: the plaintext document parsed and checked.
    static DecodedSave DecodeDocument(std::string_view json, int64_t now, const GameSettings* settings = nullptr);

private:
    struct Load;
    void ReadCandidate(std::shared_ptr<Load> load, bool backup);
    void Evaluate(std::shared_ptr<Load> load, bool backup, const FileReadResult& read);
    void KeepAside(const std::string& path, const std::string& why);

    // Read by the worker's writes, so declared before the storage that runs
    // them (and outlives it).
    std::string _passPhrase;
    std::string _folder;
    std::string _savePath;
    std::string _backupPath;
    LocalStorageHelper _storage;
    SaveLoadReport _report;
    uint64_t _loadGeneration = 0;
};

}  // namespace rf
