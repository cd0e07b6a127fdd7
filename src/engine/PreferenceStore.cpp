/*
 * Keeps ints and strings in two maps and mirrors them to one JSON file. Opening a store runs Load,
 * which parses the file through Fill and, when the text is damaged, moves it away with KeepAside
 * and turns to the backup. Setters and deletes touch only the maps and raise _dirty; Save then
 * hands the output of Serialize to SafeFile and clears the flag once the new file is in place.
 * _saveBlocked, set while loading, makes Save refuse for as long as the store lives, so a file
 * that could not be read or moved is not overwritten.
 */
#include "engine/PreferenceStore.h"

#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace rf {

namespace {

using nlohmann::json;

// Appending native() relies on a platform whose paths are stored as char strings, as on POSIX.
std::string Quoted(const std::filesystem::path& p) {
    // Built by appending: GCC 12 warns (-Wrestrict) on "'" + string at -O3.
    std::string text;
    text.reserve(p.native().size() + 2);
    text.push_back('\'');
    text.append(p.native());
    text.push_back('\'');
    return text;
}

std::string TempPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

// Leaves _file empty, which is exactly what IsInMemory tests, so neither Load nor a write ever
// happens.
PreferenceStore PreferenceStore::InMemory() {
    return PreferenceStore();
}

PreferenceStore PreferenceStore::InDataFolder() {
    return PreferenceStore(DataPaths::DataDir() / kFileName);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _ints.find(key) != _ints.end() || _strings.find(key) != _strings.end();
}

// A string stored under the key is not converted; the caller gets the default.
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _ints.find(key);
    return it == _ints.end() ? defaultValue : it->second;
}

// The string under the key goes first, keeping the rule that a key is in at most one map.
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    if (auto s = _strings.find(key); s != _strings.end()) {
        _strings.erase(s);
    }
    auto it = _ints.find(key);
    if (it == _ints.end()) {
        _ints.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    // Raised even when the value is unchanged, so the next Save rewrites the file.
    _dirty = true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _strings.find(key);
    return it == _strings.end() ? std::string(defaultValue) : it->second;
}

// Mirror of SetInt: the int under the key is dropped before the string is stored.
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (auto i = _ints.find(key); i != _ints.end()) {
        _ints.erase(i);
    }
    auto it = _strings.find(key);
    if (it == _strings.end()) {
        _strings.emplace(std::string(key), std::string(value));
    } else {
        it->second.assign(value);
    }
    _dirty = true;
}

// _dirty is raised only if something was removed, so deleting an absent key causes no write.
void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto i = _ints.find(key); i != _ints.end()) {
        _ints.erase(i);
        _dirty = true;
    }
    if (auto s = _strings.find(key); s != _strings.end()) {
        _strings.erase(s);
        _dirty = true;
    }
}

void PreferenceStore::DeleteAll() {
    _ints.clear();
    _strings.clear();
    _dirty = true;
}

std::string PreferenceStore::Serialize() const {
    // Both sections are written even when empty. The line feed added at the end is the one
    // SafeFile::Read strips again.
    json doc = {{"ints", json::object()}, {"strings", json::object()}};
    for (const auto& [k, v] : _ints) {
        doc["ints"][k] = v;
    }
    for (const auto& [k, v] : _strings) {
        doc["strings"][k] = v;
    }
    // Invalid UTF-8 in a stored text must not make the whole store unsavable.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool PreferenceStore::Save() {
    // Tested before _saveBlocked, so a blocked store still reports success while it has nothing
    // unsaved.
    if (IsInMemory() || !_dirty) {
        return true;
    }
    // Two causes lead here: Load also fills _unavailable, KeepAside sets only the flag. The empty
    // text therefore tells which message fits.
    if (_saveBlocked) {
        Log::Warning(
            "preferences not saved: " +
            (_unavailable.empty() ? "the damaged file " + Quoted(_file) + " could not be kept aside" : _unavailable) +
            "; it is not overwritten");
        return false;
    }
    // A bare file name has an empty parent path, and create_directories needs a real one.
    const std::filesystem::path dir = _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    // The error is not checked here: without the folder the write below fails and reports it.
    std::filesystem::create_directories(dir, ec);

    AtomicWriteOptions options;
    // Read and write for the owner only.
    options.mode = 0600;
    options.backupPath = _file.string() + std::string(kBackupSuffix);
    const FileWriteResult written = SafeFile::WriteAtomically(_file.string(), Serialize(), options);
    // Once renamed into place the new file is what the next start reads,
    // even when the folder sync after it failed.
    if (!written.replaced) {
        Log::Warning("cannot save preferences to " + Quoted(_file) + ": " + written.error);
        return false;
    }
    if (!written.ok) Log::Warning("preferences saved, but " + written.error);
    _dirty = false;
    return true;
}

void PreferenceStore::Load() {
    std::error_code ec;
    // Leftovers of a write cut short by a crash; the real file is intact.
    const std::filesystem::path dir = _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
    const std::string prefix = TempPrefix(_file);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }

    const std::string backup = _file.string() + std::string(kBackupSuffix);
    FileReadResult read = SafeFile::Read(_file.string(), kMaxFileBytes);
    if (read.status == FileReadResult::Status::Unavailable) {
        // Out of reach is not damaged: nothing is moved and nothing written.
        _unavailable = read.error;
        _saveBlocked = true;
        return;
    }
    // Gives an empty, unchanged store. The backup is consulted only after a damaged file, not
    // after an absent one.
    if (read.status == FileReadResult::Status::Missing) {
        return;
    }
    json doc;
    if (read.status == FileReadResult::Status::Ok) {
        // With exceptions off, malformed text yields a discarded value instead of throwing.
        doc = json::parse(read.text, nullptr, false);
    }
    // For an empty or oversized file doc was never assigned and is still null, so it fails the
    // object test too.
    if (read.status != FileReadResult::Status::Ok || doc.is_discarded() || !doc.is_object()) {
        // If the move fails, saving is blocked but the backup is still read, so the game has its
        // values for this run.
        KeepAside(read.status == FileReadResult::Status::Error ? read.error : "it is not a JSON object");
        // The switches and the tutorial's progress of the write before.
        const FileReadResult old = SafeFile::Read(backup, kMaxFileBytes);
        // A backup that exists but is out of reach blocks saving as well, and the store stays
        // empty.
        if (old.status == FileReadResult::Status::Unavailable) {
            _unavailable = old.error;
            _saveBlocked = true;
            return;
        }
        if (old.status != FileReadResult::Status::Ok) return;
        doc = json::parse(old.text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return;
        Log::Warning("preferences restored from " + Quoted(backup));
        // The restored values are not yet in the main file, so the next Save must write them.
        _dirty = true;
    }

    const std::string problem = Fill(&doc);
    if (!problem.empty()) {
        // Keep what could be read; the original goes aside untouched.
        KeepAside(problem);
        _dirty = true;
    }
}

// `parsed` must point to a nlohmann::json, since the cast cannot check it. Values are added to the
// maps without clearing them, so callers start from an empty store.
std::string PreferenceStore::Fill(const void* parsed) {
    const json& doc = *static_cast<const json*>(parsed);
    if (!doc.is_object()) return "it is not a JSON object";
    std::string problem;
    // Only the first problem is kept; later ones do not stop the reading.
    auto note = [&problem](const std::string& p) {
        if (problem.empty()) {
            problem = p;
        }
    };
    // A missing section is no problem, only an unknown member or one of the wrong type.
    for (const auto& [name, section] : doc.items()) {
        if (name != "ints" && name != "strings") {
            note("unexpected member '" + name + "'");
        } else if (!section.is_object()) {
            note("'" + name + "' is not an object");
        }
    }
    if (auto ints = doc.find("ints"); ints != doc.end() && ints->is_object()) {
        for (const auto& [key, value] : ints->items()) {
            bool fits = false;
            // Must come before the signed test, which also accepts unsigned numbers.
            // 18446744073709551615 read as int64_t would turn into -1 and seem to fit; compared
            // unsigned with 2147483647 it is rejected. A value such as 1.0 is a float and matches
            // neither branch.
            if (value.is_number_unsigned()) {
                fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            } else if (value.is_number_integer()) {
                const int64_t v = value.get<int64_t>();
                fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
            }
            if (fits) {
                _ints[key] = static_cast<int32_t>(value.get<int64_t>());
            } else {
                note("'ints' entry '" + key + "' is not a 32-bit integer");
            }
        }
    }
    if (auto strings = doc.find("strings"); strings != doc.end() && strings->is_object()) {
        for (const auto& [key, value] : strings->items()) {
            if (value.is_string()) {
                // Ints were taken first, so on a clash the int stays and the string is dropped.
                if (!_ints.contains(key)) {
                    _strings[key] = value.get<std::string>();
                } else {
                    note("key '" + key + "' is both an int and a string");
                }
            } else {
                note("'strings' entry '" + key + "' is not a string");
            }
        }
    }
    return problem;
}

// Fills a throwaway store, so the check applies the same rules as loading. Valid JSON that is not
// an object passes the parse and is caught by Fill.
std::string PreferenceStore::Problem(std::string_view text) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "it is not JSON";
    PreferenceStore store;
    return store.Fill(&doc);
}

std::string PreferenceStore::ReplaceWith(std::string_view text) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "it is not JSON";
    // Filled separately so that any problem returns before this store is touched. Load keeps the
    // sound part of a faulty text; an import is all or nothing.
    PreferenceStore fresh;
    if (std::string problem = fresh.Fill(&doc); !problem.empty()) return problem;
    _ints = std::move(fresh._ints);
    _strings = std::move(fresh._strings);
    _dirty = true;
    return {};
}

void PreferenceStore::KeepAside(const std::string& reason) {
    const std::string base = _file.string() + ".damaged-" + std::to_string(Clock::UnixNow());
    std::filesystem::path aside = base;
    std::error_code ec;
    // Keeps the rename from replacing an earlier kept file: at second 1700000000 the first name
    // ends in ".damaged-1700000000", the next in ".damaged-1700000000-2".
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The new name is in the same folder, so the file moves without its content being copied.
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        // The original still has its name, and a later Save would replace it.
        _saveBlocked = true;
        Log::Warning("preferences file " + Quoted(_file) + " is damaged (" + reason +
                     ") and could not be kept aside (" + ec.message() + "); it is left in place and not overwritten");
        return;
    }
    _keptAside = aside;
    Log::Warning("preferences file " + Quoted(_file) + " is damaged (" + reason + "); kept aside as " + Quoted(aside) +
                 ", its unreadable values read as absent");
}

}  // namespace rf
