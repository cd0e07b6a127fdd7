/*
 * Builds the configuration from a JSON file and keeps one shared copy of it. LoadFromFile walks a
 * table of fields, lets the secrets file and then the environment replace the credentials, and
 * runs each field's check on the value that won, except on placeholders. Errors are thrown as
 * std::runtime_error and say where a value came from without showing it. Current() loads the file
 * from DefaultPath() on first use, unless Install() has already filled the slot; both work under
 * the slot's mutex.
 */
#include "state/GameConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ReadLimits.h"
#include "engine/SafeFile.h"

namespace rf {

namespace {

using nlohmann::json;

constexpr const char* kFileName = "config.json";
constexpr const char* kPassPhraseEnv = "RF_SAVE_PASSPHRASE";
constexpr std::size_t kPassPhraseLength = 13;
constexpr std::size_t kCredentialLength = 43;
constexpr const char* kSecretsFileEnv = "RF_SECRETS_FILE";
constexpr std::string_view kPlaceholderMark = "PLACEHOLDER";

// Reads a whole JSON object from `path`; `what` names it in errors.
json ReadObject(const std::string& path, const std::string& what);

// Counts UTF-8 code points; nullopt when the text is not valid UTF-8.
std::optional<std::size_t> Utf8Length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length of the sequence: 0xC3 >> 5 is 0x6, so two
        // bytes. A stray continuation byte such as 0x80 fits no pattern and gives 0, which is
        // refused below. The length test there also keeps s[i + k] inside the text when the last
        // sequence is cut short.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
        i += len;
        ++count;
    }
    return count;
}

bool HasSpaceOrControl(std::string_view s) {
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast. With it, non-ASCII UTF-8 text is accepted.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

bool AllDigits(std::string_view s) {
    // Empty text gives true, so CheckGameId tests the length as well.
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool IsUrlSafeBase64(std::string_view s) {
    for (char c : s) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Each check returns what is wrong, or "" when the value is fine. The
// messages describe the rule, never the value.
std::string CheckPassPhrase(std::string_view v) {
    auto n = Utf8Length(v);
    if (!n) {
        return "is not valid UTF-8";
    }
    // Counted in code points, not bytes: a two-byte letter counts once.
    if (*n != kPassPhraseLength) {
        return "must be exactly 13 characters (has " + std::to_string(*n) + ")";
    }
    return "";
}

std::string CheckGameId(std::string_view v) {
    return v.size() == 7 && AllDigits(v) ? "" : "must be seven digits";
}

std::string CheckName(std::string_view v) {
    if (v.empty()) {
        return "must not be empty";
    }
    return HasSpaceOrControl(v) ? "must not contain spaces or control characters" : "";
}

std::string CheckEndpoint(std::string_view v) {
    constexpr std::string_view scheme = "https://";
    if (v.substr(0, scheme.size()) != scheme) {
        return "must start with https://";
    }
    const std::string_view rest = v.substr(scheme.size());
    if (rest.empty() || rest.front() == '/') {
        return "must name a host after https://";
    }
    return HasSpaceOrControl(v) ? "must not contain spaces or control characters" : "";
}

std::string CheckCredential(std::string_view v) {
    if (v.size() != kCredentialLength) {
        return "must be 43 characters of URL-safe Base64 (has " + std::to_string(v.size()) + ")";
    }
    return IsUrlSafeBase64(v) ? "" : "must use only the URL-safe Base64 alphabet (A-Z a-z 0-9 - _)";
}

// One row of the table that drives loading: the JSON key, the member it fills and the rule for its
// value. The pointer to member lets a single loop store every field through config.*f.member.
struct Field {
    const char* name;
    std::string GameConfig::*member;
    std::string (*check)(std::string_view);
    // Credentials: the committed file holds a placeholder; the real value
    // comes from this environment variable or the secrets file.
    const char* env = nullptr;
};

// Rows without a fourth entry have a null env, so the loop takes them from the config file alone.
// A new string field needs a row here, or LoadFromFile leaves it empty.
constexpr Field kFields[] = {
    {"savePassPhrase", &GameConfig::savePassPhrase, CheckPassPhrase},
    {"adsAndroidGameId", &GameConfig::adsAndroidGameId, CheckGameId},
    {"adsIosGameId", &GameConfig::adsIosGameId, CheckGameId},
    {"adsPlacementId", &GameConfig::adsPlacementId, CheckName},
    {"analyticsAppId", &GameConfig::analyticsAppId, CheckName},
    {"analyticsSecretKey", &GameConfig::analyticsSecretKey, CheckName, "RF_ANALYTICS_SECRET_KEY"},
    {"webServiceEndpoint", &GameConfig::webServiceEndpoint, CheckEndpoint},
    {"clientId", &GameConfig::clientId, CheckCredential},
    {"clientSecret", &GameConfig::clientSecret, CheckCredential, "RF_CLIENT_SECRET"},
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error("config file '" + path + "': " + what);
}

// Line and column of a byte offset, so a syntax error can be located without
// quoting the file's text.
std::string Position(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The mutex guards config, which stays empty until the first Install() or the first successful
// load.
struct Slot {
    std::mutex mutex;
    std::optional<GameConfig> config;
};

Slot& CurrentSlot() {
    // A function-local static is built on the first call, and the language makes that safe across
    // threads, so use during static initialisation works too.
    static Slot slot;
    return slot;
}

json ReadObject(const std::string& path, const std::string& what) {
    // Bounded, and refused at once when it is a FIFO or a device.
    const FileReadResult read = SafeFile::Read(path, ReadLimits::kConfig);
    if (read.status == FileReadResult::Status::Missing) {
        throw std::runtime_error(what + " '" + path + "': cannot be opened");
    }
    if (read.status == FileReadResult::Status::Error || read.status == FileReadResult::Status::Unavailable) {
        throw std::runtime_error(what + ": " + read.error);
    }
    const std::string text = read.text;

    json doc;
    // The library counts e.byte from 1 while Position takes an offset from 0, hence the
    // subtraction in the handler. A 0 is kept as it is, since subtracting from it would wrap
    // around.
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's message quotes the text around the error: not shown.
        throw std::runtime_error(what + " '" + path + "': is not valid JSON (at " +
                                 Position(text, e.byte == 0 ? 0 : e.byte - 1) + ")");
    }
    if (!doc.is_object()) {
        throw std::runtime_error(what + " '" + path + "': must hold a JSON object");
    }
    return doc;
}

}  // namespace

// Looks at the prefix alone, so "PLACEHOLDER-x" counts and an empty value does not.
bool GameConfig::IsPlaceholder(std::string_view value) {
    return value.substr(0, kPlaceholderMark.size()) == kPlaceholderMark;
}

GameConfig GameConfig::LoadFromFile(const std::string& path) {
    const json doc = ReadObject(path, "config file");
    // Real credentials live outside the repository: a file named by the
    // environment, or the environment itself (which wins).
    json secrets = json::object();
    const char* secretsFile = std::getenv(kSecretsFileEnv);
    // An empty variable counts as unset. Once a file is named, failing to read it stops the load
    // instead of falling back to the config file.
    if (secretsFile != nullptr && *secretsFile != '\0') {
        secrets = ReadObject(secretsFile, std::string("secrets file (") + kSecretsFileEnv + ")");
    }

    GameConfig config;
    for (const Field& f : kFields) {
        auto it = doc.find(f.name);
        // The key must be present even for a credential that the environment supplies, because
        // this test comes before the overrides.
        if (it == doc.end()) {
            Fail(path, std::string("field '") + f.name + "' is missing");
        }
        if (!it->is_string()) {
            Fail(path, std::string("field '") + f.name + "' must be a string");
        }
        std::string value = it->get<std::string>();
        // Kept in step with value through the overrides, so that a failed check blames the place
        // the value really came from.
        std::string source = "config file '" + path + "': field '" + f.name + "'";
        if (f.env != nullptr) {
            // Only credentials are looked up here; other keys in the secrets file are ignored. A
            // match means the file was loaded, so secretsFile is not null in the message.
            if (auto s = secrets.find(f.name); s != secrets.end()) {
                if (!s->is_string()) {
                    throw std::runtime_error(std::string("secrets file '") + secretsFile + "': field '" + f.name +
                                             "' must be a string");
                }
                value = s->get<std::string>();
                source = std::string("secrets file '") + secretsFile + "': field '" + f.name + "'";
            }
            // Runs after the secrets file so that the environment wins. An empty variable does not
            // override.
            if (const char* env = std::getenv(f.env); env != nullptr && *env != '\0') {
                value = env;
                source = std::string("environment variable ") + f.env;
            }
            // A placeholder stands for "no credential": nothing real is behind it.
            if (IsPlaceholder(value)) {
                // Stored unchecked, as a placeholder need not meet the field's rule on length or
                // alphabet. The test follows the overrides, so a real value from outside has
                // already replaced the committed placeholder.
                config.*f.member = std::move(value);
                continue;
            }
        }
        if (std::string problem = f.check(value); !problem.empty()) {
            throw std::runtime_error(source + " " + problem);
        }
        config.*f.member = std::move(value);
    }
    // Legal pages and the API path are appended with their own slash.
    while (config.webServiceEndpoint.size() > 8 && config.webServiceEndpoint.back() == '/') {
        config.webServiceEndpoint.pop_back();
    }

    // Applied after the loop, so the file must hold a valid pass phrase of its own even when this
    // variable replaces it.
    if (const char* env = std::getenv(kPassPhraseEnv); env != nullptr && *env != '\0') {
        if (std::string problem = CheckPassPhrase(env); !problem.empty()) {
            throw std::runtime_error(std::string("environment variable ") + kPassPhraseEnv + " " + problem);
        }
        config.savePassPhrase = env;
    }
    return config;
}

std::string GameConfig::DefaultPath() {
    namespace fs = std::filesystem;
    // Taken without checking that the file exists, so a wrong folder shows up as a load error
    // rather than a silent fallback.
    if (const char* dir = std::getenv("RF_ASSET_DIR"); dir != nullptr && *dir != '\0') {
        return (fs::path(dir) / kFileName).string();
    }
    std::error_code ec;
    // This link is Linux's path to the running program. Where it cannot be read, ec is set and the
    // search moves on.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A program at /opt/game/bin/rf looks for /opt/game/assets/config.json.
        const fs::path besideExe = (exe.parent_path() / ".." / "assets" / kFileName).lexically_normal();
        if (fs::exists(besideExe, ec)) {
            return besideExe.string();
        }
    }
#ifdef RF_ASSET_DIR
    // Here RF_ASSET_DIR is the macro set at build time, not the environment variable of the same
    // name read above.
    return (fs::path(RF_ASSET_DIR) / kFileName).string();
#else
    return (fs::path("assets") / kFileName).string();
#endif
}

const GameConfig& GameConfig::Current() {
    auto& slot = CurrentSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.config) {
        // If loading throws, the slot stays empty and the next call tries again.
        slot.config = LoadFromFile(DefaultPath());
    }
    return *slot.config;
}

void GameConfig::Install(const GameConfig& config) {
    auto& slot = CurrentSlot();
    std::lock_guard lock(slot.mutex);
    // Replaces what was there, without running the field checks. Installing before the first
    // Current() keeps the default file from being read.
    slot.config = config;
}

}  // namespace rf
