/*
 * Runs a game from the fixture and checks the text that sync would carry for it. The first test
 * saves, reads the set through the game's file queue, deciphers it and compares its contents and
 * summary with the state just set. The second alters that same text in several ways, and passes
 * each variant to Check. Refused variants also go to Apply, with the data folder compared before
 * and after.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "composition/GameRoot.h"
#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessSceneManager.h"
#include "control/sync/GameProgressSet.h"
#include "game/GameFixture.h"
#include "numbers/Utils.h"
#include "state/LaunchRecord.h"
#include "state/StringCipher.h"

namespace rf::testing {
namespace {

// Maps each regular file's name to its exact bytes, leaving subfolders out. Comparing two of these
// maps catches added and removed files as well as changed contents.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

class GameProgressSetTest : public GameFixture {
protected:
    // The lambda looks up the game pointer each time the parts are asked for, so the set can be
    // built before a test starts its game.
    GameProgressSetTest() : progress([this] { return GameRoot::SyncParts(game.get()); }) {}

    // The set as sync reads it: queued behind the game's writes.
    std::string Read() {
        std::string got;
        std::string error;
        bool done = false;
        progress.ReadText([&](const std::string& text, const std::string& e) {
            got = text;
            error = e;
            done = true;
        });
        // The answer needs both the file queue and frames to move on. The limit of 2000 rounds
        // turns an answer that never comes into a failed test instead of a hang.
        for (int i = 0; i < 2000 && !done; ++i) {
            game->FlushFiles();
            game->Frame();
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(error, "");
        return got;
    }
    std::string Opened(const std::string& text) {
        const StringCipher::DecryptResult plain = StringCipher::Decrypt(text, kGamePassPhrase);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(plain.ok) << plain.error;
        return plain.text;
    }

    GameProgressSet progress;
};

TEST_F(GameProgressSetTest, TheTextIsTheWholeSetEncipheredAndReadsBack) {
    StartWithFirstLine();
    State().playerMoney.SetValue(LargeNumber(4.5, 3));
    ASSERT_TRUE(game->SaveAndWait());
    const std::string text = Read();
    EXPECT_EQ(text.find("rocket_factory_progress"), std::string::npos) << "nothing of it readable on the server";
    const nlohmann::json doc = nlohmann::json::parse(Opened(text));
    EXPECT_EQ(doc.at("rocket_factory_progress"), SaveTransfer::kProgressFormat);
    EXPECT_TRUE(doc.at("files").contains("saves"));
    EXPECT_TRUE(doc.at("files").contains(std::string(LaunchRecord::kFileName)));

    const ProgressCheck check = progress.Check(text);
    ASSERT_TRUE(check.ok) << check.error;
    EXPECT_EQ(check.summary.lines, 1);
    EXPECT_EQ(check.summary.cash, Utils::LNToString(LargeNumber(4.5, 3), 2));
}

// What the folder may hold besides this game's own set: what is refused
// changes nothing here; a save's own line (as sync wrote it before the
// whole set) is still taken.
TEST_F(GameProgressSetTest, ForeignNewerAndDamagedTextsAreRefusedAndChangeNothing) {
    StartWithFirstLine();
    ASSERT_TRUE(game->SaveAndWait());
    const std::string text = Read();
    const std::string plain = Opened(text);
    nlohmann::json newer = nlohmann::json::parse(plain);
    // One above the current format, so the text deciphers and parses but its version must still be
    // refused.
    newer["rocket_factory_progress"] = SaveTransfer::kProgressFormat + 1;
    nlohmann::json disagree = nlohmann::json::parse(plain);
    // Only the launch record is replaced; the save beside it stays as it was, so the two no longer
    // match.
    disagree["files"][std::string(LaunchRecord::kFileName)] = R"({"launches":2})";
    std::string saveLine = nlohmann::json::parse(plain).at("files").at("saves").get<std::string>();
    while (!saveLine.empty() && saveLine.back() == '\n') saveLine.pop_back();

    struct Case {
        const char* name;
        std::string text;
        const char* says;  // null: taken
    };
    const Case cases[] = {
        {"another pass phrase", StringCipher::Encrypt(plain, "Another-Phrase"), "cannot decipher"},
        {"newer version", StringCipher::Encrypt(newer.dump(), kGamePassPhrase), "newer version"},
        {"cut short", text.substr(0, text.size() / 2), "damaged"},
        {"files disagree", StringCipher::Encrypt(disagree.dump(), kGamePassPhrase), "disagree"},
        {"not a save", "factory:100", "not a Rocket Factory save"},
        {"a save's own line", saveLine, nullptr},
        {"a plain export", plain, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressCheck check = progress.Check(c.text);
        // Accepted texts are checked but not applied, so the following cases still run against the
        // same game.
        if (c.says == nullptr) {
            EXPECT_TRUE(check.ok) << check.error;
            continue;
        }
        EXPECT_FALSE(check.ok);
        EXPECT_NE(check.error.find(c.says), std::string::npos) << check.error;
        // Writes still queued must land before the first snapshot, or they would look like changes
        // made by Apply.
        game->FlushFiles();
        const auto before = Snapshot(dir.Path());
        // Apply must refuse with the very message Check gave.
        EXPECT_EQ(progress.Apply(c.text), check.error);
        // A few frames and another flush give any reload or write that Apply had queued the chance
        // to show.
        for (int i = 0; i < 5; ++i) game->Frame();
        game->FlushFiles();
        EXPECT_EQ(Snapshot(dir.Path()), before);
        EXPECT_TRUE(game->Scenes().Loads().empty()) << "no reload";
    }
}

}  // namespace
}  // namespace rf::testing
