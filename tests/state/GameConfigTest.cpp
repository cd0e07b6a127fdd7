/*
 * Loads configurations from temporary files and checks which values come through, which are
 * refused and what the error says. Most tests start from ValidConfig, change a part of it, write
 * it through the fixture and hand the path to LoadFromFile. Refusals must arrive as
 * std::runtime_error, with text that helps to find the fault without giving away a secret.
 * Environment variables can replace values from the file and belong to the whole process, so the
 * tests change them through ScopedEnv, which puts them back at the end of its scope.
 */
#include "state/GameConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/TestTempDir.h"

namespace rf {
namespace {

using nlohmann::json;
using rf::testing::TestTempDir;

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        // A null value clears the variable. The 1 makes setenv overwrite an existing value; setenv
        // copies the text, so callers may pass a temporary string.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was not set, which differs from set to an empty string;
    // each state is restored as it was. Nested objects for the same variable unwind correctly, as
    // the inner one is destroyed first.
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive the object. String literals do.
    const char* _name;
    std::optional<std::string> _old;
};

// A document that meets every rule, so that a test which spoils one field knows what caused the
// refusal. The two client credentials end and begin with - and _, the characters that set URL-safe
// Base64 apart from the standard alphabet.
json ValidConfig() {
    return {
        {"savePassPhrase", "abcdefghijklm"},
        {"adsAndroidGameId", "1234567"},
        {"adsIosGameId", "7654321"},
        {"adsPlacementId", "rewardedVideo"},
        {"analyticsAppId", "0123456789abcdef0123456789abcdef"},
        {"analyticsSecretKey", "fedcba9876543210fedcba9876543210fedcba98"},
        {"webServiceEndpoint", "https://service.test"},
        {"clientId", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA-"},
        {"clientSecret", "_BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
    };
}

class GameConfigTest : public ::testing::Test {
protected:
    // Each call writes the same config.json, so a second call in one test replaces the first
    // document.
    std::string Write(const std::string& text) {
        const auto path = dir / "config.json";
        TestTempDir::Write(path, text);
        return path.string();
    }
    std::string Write(const json& doc) { return Write(doc.dump(2)); }

    TestTempDir dir;
    // Cleared for every test here: a pass phrase set on the developer's machine would otherwise
    // replace the one in the file, and the pass phrase checks would test the wrong value.
    ScopedEnv noOverride{"RF_SAVE_PASSPHRASE", nullptr};
};

TEST_F(GameConfigTest, LoadsEveryField) {
    json doc = ValidConfig();
    doc["webServiceEndpoint"] = "https://service.test/";  // the slash is dropped
    doc["savePassPhrase"] = "äbcdefghijklm";              // 13 characters, 14 bytes
    const GameConfig c = GameConfig::LoadFromFile(Write(doc));
    // Counting bytes would refuse this phrase, so its passing shows that the length is taken in
    // characters.
    EXPECT_EQ(c.savePassPhrase, "äbcdefghijklm");
    EXPECT_EQ(c.adsAndroidGameId, "1234567");
    EXPECT_EQ(c.adsIosGameId, "7654321");
    EXPECT_EQ(c.adsPlacementId, "rewardedVideo");
    EXPECT_EQ(c.analyticsAppId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(c.analyticsSecretKey, "fedcba9876543210fedcba9876543210fedcba98");
    EXPECT_EQ(c.webServiceEndpoint, "https://service.test");
    EXPECT_EQ(c.clientId, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA-");
    EXPECT_EQ(c.clientSecret, "_BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
}

// One way to spoil one field. The value is JSON rather than text so that a wrong type can be given
// too, and expected is a fragment the message must contain.
struct BadField {
    const char* name;
    const char* field;
    json value;  // null: the field is removed
    const char* expected;
};

// GameConfigTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GameConfigBadField : public GameConfigTest, public ::testing::WithParamInterface<BadField> {};

// The error names the file and the field and says what is wrong, but never
// shows the value: these are secrets.
TEST_P(GameConfigBadField, IsRejectedNamingFileAndFieldButNotTheValue) {
    const BadField& c = GetParam();
    json doc = ValidConfig();
    // Null stands for removal, so this table cannot describe a field that is present but null.
    if (c.value.is_null()) {
        doc.erase(c.field);
    } else {
        doc[c.field] = c.value;
    }
    const std::string path = Write(doc);
    try {
        (void)GameConfig::LoadFromFile(path);
        // FAIL records the failure and returns, so a wrongly accepted file does not reach the
        // checks below. An exception of another type passes the handler and fails the test as
        // well.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        // With its quotes, the name cannot match as part of a longer word.
        EXPECT_NE(message.find(std::string("'") + c.field + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // (Unless the rule itself spells the value, as "https://" does.)
        if (c.value.is_string() && c.value.get<std::string>().size() >= 3 &&
            std::string(c.expected).find(c.value.get<std::string>()) == std::string::npos) {
            // An empty value would be found in every message, so the length condition above leaves
            // out cases such as placement_empty.
            EXPECT_EQ(message.find(c.value.get<std::string>()), std::string::npos) << message;
        }
    }
}

// Most values miss their rule narrowly: 14 characters instead of 13, six or eight digits instead
// of seven. The numbers 1234567890123 and 1234567 have the right count of digits, so only their
// type is wrong. The characters = and + belong to standard Base64 but not to the unpadded URL-safe
// form.
INSTANTIATE_TEST_SUITE_P(
    GameConfig, GameConfigBadField,
    ::testing::Values(
        BadField{"pass_phrase_short", "savePassPhrase", "secret12", "exactly 13 characters"},
        BadField{"pass_phrase_long", "savePassPhrase", "abcdefghijklmn", "exactly 13 characters"},
        BadField{"pass_phrase_number", "savePassPhrase", 1234567890123, "must be a string"},
        BadField{"pass_phrase_missing", "savePassPhrase", nullptr, "is missing"},
        BadField{"game_id_six_digits", "adsAndroidGameId", "123456", "seven digits"},
        BadField{"game_id_eight_digits", "adsIosGameId", "12345678", "seven digits"},
        BadField{"game_id_letter", "adsAndroidGameId", "12a4567", "seven digits"},
        BadField{"game_id_number", "adsAndroidGameId", 1234567, "must be a string"},
        BadField{"placement_empty", "adsPlacementId", "", "must not be empty"},
        BadField{"placement_space", "adsPlacementId", "rewarded video", "spaces"},
        BadField{"analytics_key_missing", "analyticsSecretKey", nullptr, "is missing"},
        BadField{"analytics_id_empty", "analyticsAppId", "", "must not be empty"},
        BadField{"endpoint_plain_http", "webServiceEndpoint", "http://service.test", "must start with https://"},
        BadField{"endpoint_no_host", "webServiceEndpoint", "https://", "must name a host after https://"},
        BadField{"endpoint_not_a_url", "webServiceEndpoint", "service.test", "must start with https://"},
        BadField{"client_id_short", "clientId", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "43 characters"},
        BadField{"client_secret_padded", "clientSecret",
                 "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", "URL-safe Base64"},
        BadField{"client_secret_plus", "clientSecret", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA+",
                 "URL-safe Base64"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Text written to the file exactly as given, for faults that concern the whole document rather
// than one field.
struct BadFile {
    const char* name;
    const char* text;
    const char* expected;
};

class GameConfigBadFile : public GameConfigTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(GameConfigBadFile, IsRejectedNamingTheFile) {
    // The explicit std::string selects the overload that writes raw text. A bare const char*
    // converts to json just as well, and the call would be ambiguous.
    const std::string path = Write(std::string(GetParam().text));
    try {
        (void)GameConfig::LoadFromFile(path);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
        // JSON parse errors from nlohmann quote the text last read, so passing such a message on
        // unchanged could reveal a value from the file.
        EXPECT_EQ(message.find("topsecret"), std::string::npos) << message;
    }
}

// In syntax_error the string opened on the second line meets a line break before its closing
// quote. The expected fragment stops after the line number, so a column may follow.
INSTANTIATE_TEST_SUITE_P(GameConfig, GameConfigBadFile,
                         ::testing::Values(BadFile{"empty", "", "not valid JSON"},
                                           BadFile{"syntax_error", "{\n  \"savePassPhrase\": \"topsecret\n}",
                                                   "not valid JSON (at line 2"},
                                           BadFile{"array", "[\"topsecret\"]", "must hold a JSON object"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(GameConfigTest, MissingFileIsNamed) {
    // Nothing creates this file, so opening it must fail.
    const std::string path = (dir / "nope.json").string();
    try {
        (void)GameConfig::LoadFromFile(path);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

TEST_F(GameConfigTest, EnvironmentOverridesThePassPhrase) {
    const std::string path = Write(ValidConfig());
    {
        // Exactly 13 characters, so it passes the same rule as the file's phrase. Leaving the
        // block clears the variable again, the state the fixture had set.
        ScopedEnv env("RF_SAVE_PASSPHRASE", "ZYXWVUTSRQPON");
        EXPECT_EQ(GameConfig::LoadFromFile(path).savePassPhrase, "ZYXWVUTSRQPON");
    }
    {
        // This has 15 characters. The file's own phrase is valid, so the refusal shows that a bad
        // override is reported and not passed over in favour of the file.
        ScopedEnv env("RF_SAVE_PASSPHRASE", "tooshortvalue!!");
        try {
            (void)GameConfig::LoadFromFile(path);
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("RF_SAVE_PASSPHRASE"), std::string::npos) << message;
            EXPECT_EQ(message.find("tooshortvalue"), std::string::npos) << message;
        }
    }
}

// No real credential is committed: the shipped file holds placeholders.
TEST_F(GameConfigTest, TheShippedCredentialsArePlaceholders) {
    // With any of these set, a real credential could replace the file's value and the placeholder
    // checks would fail.
    ScopedEnv noSecret{"RF_CLIENT_SECRET", nullptr};
    ScopedEnv noKey{"RF_ANALYTICS_SECRET_KEY", nullptr};
    ScopedEnv noFile{"RF_SECRETS_FILE", nullptr};
    const GameConfig c = GameConfig::LoadFromFile(std::string(RF_SOURCE_DIR) + "/assets/config.json");
    EXPECT_TRUE(GameConfig::IsPlaceholder(c.clientSecret));
    EXPECT_TRUE(GameConfig::IsPlaceholder(c.analyticsSecretKey));
    // The counterpart: a check that called everything a placeholder would fail here.
    EXPECT_FALSE(GameConfig::IsPlaceholder(ValidConfig()["clientSecret"].get<std::string>()));
}

// Real credentials come from a file outside the repository or from the
// environment, which wins; each is checked and named when wrong.
TEST_F(GameConfigTest, CredentialsComeFromTheSecretsFileOrTheEnvironment) {
    // Both secrets in the main file are placeholders, so the values expected below can only have
    // come from the secrets file or the environment.
    json config = ValidConfig();
    config["clientSecret"] = "PLACEHOLDER-set-RF_CLIENT_SECRET";
    config["analyticsSecretKey"] = "PLACEHOLDER";
    const std::string path = Write(config);
    const auto secrets = dir / "secrets.json";
    TestTempDir::Write(secrets, json{{"clientSecret", std::string(43, 'c')}, {"analyticsSecretKey", "key-1"}}.dump());
    // Stays set for all three blocks, so the environment values further down have a rival to win
    // against.
    ScopedEnv file{"RF_SECRETS_FILE", secrets.c_str()};
    {
        // Cleared because a value in the environment would hide the one from the secrets file.
        ScopedEnv noSecret{"RF_CLIENT_SECRET", nullptr};
        ScopedEnv noKey{"RF_ANALYTICS_SECRET_KEY", nullptr};
        const GameConfig c = GameConfig::LoadFromFile(path);
        EXPECT_EQ(c.clientSecret, std::string(43, 'c'));
        EXPECT_EQ(c.analyticsSecretKey, "key-1");
    }
    {
        // The letter tells the sources apart: c comes from the secrets file, e from the
        // environment. The temporary string may die after this line, as setenv has copied it.
        ScopedEnv secret{"RF_CLIENT_SECRET", std::string(43, 'e').c_str()};
        ScopedEnv key{"RF_ANALYTICS_SECRET_KEY", "key-2"};
        const GameConfig c = GameConfig::LoadFromFile(path);
        EXPECT_EQ(c.clientSecret, std::string(43, 'e'));
        EXPECT_EQ(c.analyticsSecretKey, "key-2");
    }
    {
        // The secrets file still holds a valid client secret, so an error here shows there is no
        // silent return to it.
        ScopedEnv secret{"RF_CLIENT_SECRET", "short"};
        try {
            (void)GameConfig::LoadFromFile(path);
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("RF_CLIENT_SECRET"), std::string::npos) << message;
            EXPECT_EQ(message.find("short"), std::string::npos) << message;
        }
    }
}

TEST_F(GameConfigTest, AssetDirectoryFromTheEnvironmentWins) {
    ScopedEnv env("RF_ASSET_DIR", dir.Path().c_str());
    // No config.json has been written to this folder: the path is only put together, not looked
    // up.
    EXPECT_EQ(GameConfig::DefaultPath(), (dir / "config.json").string());
}

TEST_F(GameConfigTest, TheShippedConfigurationIsValid) {
    // Without the variable, DefaultPath has to find the folder by itself.
    ScopedEnv env("RF_ASSET_DIR", nullptr);
    const std::string path = GameConfig::DefaultPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "config.json");
    EXPECT_NO_THROW((void)GameConfig::LoadFromFile(path));
    // Loads the source tree's file by its own path, since the default path may lead to another
    // copy.
    EXPECT_NO_THROW((void)GameConfig::LoadFromFile(std::string(RF_SOURCE_DIR) + "/assets/config.json"));
}

}  // namespace
}  // namespace rf
