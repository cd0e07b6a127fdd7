#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/ReadLimits.h"

namespace rf {

// Small per-device values kept outside the save file: 32-bit ints and
// strings under text keys, in one JSON file ("prefs.json": an object with
// "ints" and "strings"). The file is read when the store is opened; Set and
// Delete change memory only, Save writes the whole file by atomic replace so
// that a crash leaves either the old or the new file. A key holds one value:
// setting it as an int drops a string under the same key and vice versa.
//
// A damaged file is kept aside as "prefs.json.damaged-<unix time>" and the
// backup "prefs.json.bak" is read instead; values it cannot hold read as
// absent. Main thread only.
class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    // Far more than the game's few switches and counters; a longer file is
    // not read (it is damaged).
    static constexpr std::size_t kMaxFileBytes = ReadLimits::kSideFile;
    // Each save keeps the file before it under this suffix; a damaged file
    // is replaced by it.
    static constexpr std::string_view kBackupSuffix = ".bak";

    // Opens (reads) the store kept in `file`. A missing file is an empty store.
    explicit PreferenceStore(std::filesystem::path file);
    // A store without a file, for tests and tools; Save does nothing.
    static PreferenceStore InMemory();
    // The store in the per-user data folder (may throw, see DataPaths).
    static PreferenceStore InDataFolder();

    PreferenceStore(PreferenceStore&&) noexcept = default;
    PreferenceStore& operator=(PreferenceStore&&) noexcept = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    // Removing an absent key is ignored.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last save. Returns false
    // (and logs a warning naming the file) when it could not be written; the
    // values stay in memory and the next Save tries again.
    bool Save();

    bool IsInMemory() const { return _file.empty(); }

    // What is wrong with a text of the file's form; empty when it is sound.
    static std::string Problem(std::string_view text);
    // Every value replaced by those of a sound text (an import); Save writes
    // them. Returns what is wrong with an unsound one, which changes nothing.
    std::string ReplaceWith(std::string_view text);
    // The file's text of the values held now.
    std::string Text() const { return Serialize(); }
    const std::filesystem::path& FilePath() const { return _file; }
    // Where the damaged file found at open was kept aside; empty if none.
    const std::filesystem::path& KeptAsidePath() const { return _keptAside; }
    // Why the file could not be opened (no permission, an I/O error, not a
    // regular file); empty when it could. Such a store never writes.
    const std::string& Unavailable() const { return _unavailable; }

private:
    PreferenceStore() = default;
    void Load();
    void KeepAside(const std::string& reason);
    // Takes the values of a parsed document (nlohmann::json, kept out of the
    // header); returns the first problem, the sound values taken.
    std::string Fill(const void* parsed);
    std::string Serialize() const;

    std::filesystem::path _file;
    std::filesystem::path _keptAside;
    std::map<std::string, int32_t, std::less<>> _ints;
    std::map<std::string, std::string, std::less<>> _strings;
    bool _dirty = false;
    // A damaged file that could not be moved away is never overwritten.
    bool _saveBlocked = false;
    std::string _unavailable;
};

}  // namespace rf
