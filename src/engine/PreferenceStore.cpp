#include "engine/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"

namespace rf {

namespace {

using nlohmann::json;

std::string Quoted(const std::filesystem::path& p) {
    // Built by appending: GCC 12 warns (-Wrestrict) on "'" + string at -O3.
    std::string text;
    text.reserve(p.native().size() + 2);
    text.push_back('\'');
    text.append(p.native());
    text.push_back('\'');
    return text;
}

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// Writes all of `data` to a new file at `path` and forces it to disk.
bool WriteDurably(const std::filesystem::path& path, const std::string& data, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

// Makes a rename inside `dir` durable.
void SyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string TempPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) { Load(); }

PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(); }

PreferenceStore PreferenceStore::InDataFolder() { return PreferenceStore(DataPaths::DataDir() / kFileName); }

bool PreferenceStore::HasKey(std::string_view key) const {
    return _ints.find(key) != _ints.end() || _strings.find(key) != _strings.end();
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _ints.find(key);
    return it == _ints.end() ? defaultValue : it->second;
}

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
    _dirty = true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _strings.find(key);
    return it == _strings.end() ? std::string(defaultValue) : it->second;
}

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
    if (IsInMemory() || !_dirty) {
        return true;
    }
    if (_saveBlocked) {
        Log::Warning("preferences not saved: the damaged file " + Quoted(_file) +
                     " could not be kept aside and is not overwritten");
        return false;
    }
    const std::filesystem::path dir = _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    const std::filesystem::path temp = dir / (TempPrefix(_file) + std::to_string(::getpid()));
    std::string error;
    if (!WriteDurably(temp, Serialize(), error)) {
        std::filesystem::remove(temp, ec);
        Log::Warning("cannot save preferences to " + Quoted(_file) + ": " + error);
        return false;
    }
    std::filesystem::rename(temp, _file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Log::Warning("cannot save preferences to " + Quoted(_file) + ": " + ec.message());
        return false;
    }
    SyncFolder(dir);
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

    if (!std::filesystem::exists(_file, ec)) {
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        KeepAside("it cannot be read");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();

    const json doc = json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        KeepAside("it is not a JSON object");
        return;
    }

    std::string problem;
    auto note = [&problem](const std::string& p) {
        if (problem.empty()) {
            problem = p;
        }
    };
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
                if (!_ints.count(key)) {
                    _strings[key] = value.get<std::string>();
                } else {
                    note("key '" + key + "' is both an int and a string");
                }
            } else {
                note("'strings' entry '" + key + "' is not a string");
            }
        }
    }
    if (!problem.empty()) {
        // Keep what could be read; the original goes aside untouched.
        KeepAside(problem);
        _dirty = true;
    }
}

void PreferenceStore::KeepAside(const std::string& reason) {
    const std::string base = _file.string() + ".damaged-" + std::to_string(Clock::UnixNow());
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        _saveBlocked = true;
        Log::Warning("preferences file " + Quoted(_file) + " is damaged (" + reason +
                     ") and could not be kept aside (" + ec.message() + "); it is left in place and not overwritten");
        return;
    }
    _keptAside = aside;
    Log::Warning("preferences file " + Quoted(_file) + " is damaged (" + reason + "); kept aside as " +
                 Quoted(aside) + ", its unreadable values read as absent");
}

}  // namespace rf
