/*
 * Checks the `save` command's decode, encode and check subcommands against saves written and
 * loaded by the game's own code. The fixture supplies a folder with a save and its backup, and
 * hands the pass phrase to the tool through the environment. Tests go in both directions, game to
 * tool and tool to game, then cover repairs, damaged files and wrong usage. Status 0 is success, 1
 * a file that cannot be used, and 2 a wrong command line.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ToolProcess.h"
#include "state/SavePipelineTestSupport.h"

namespace rf {
namespace {

using rf::testing::RunTool;
using test::ReadAll;
using test::WriteAll;

// The constructor puts the pass phrase in the environment, replacing any value already there, and
// the destructor removes it so that later tests in this process do not inherit it. Set it before
// calling RunTool, or the tool cannot read the fixture's saves.
class SaveToolTest : public ::testing::Test, public test::SavePipelineFixture {
protected:
    SaveToolTest() { ::setenv("RF_SAVE_PASSPHRASE", test::kTestPassPhrase, 1); }
    ~SaveToolTest() override { ::unsetenv("RF_SAVE_PASSPHRASE"); }
};

TEST_F(SaveToolTest, DecodesAFileTheGameWrote) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    WriteSave(*test::PlayedGame());
    Game game = Start();
    // The save must be finished before the tool opens the file, hence the wait.
    SaveAndWait(game);
    const auto run = RunTool({"save", "decode", Saves()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, SaveDocument::Write(game.State()) + "\n");
}

TEST_F(SaveToolTest, TheGameLoadsADocumentTheToolEncoded) {
    auto g = test::PlayedGame(7.25, 3);
    const std::string doc = SaveDocument::Write(*g);
    // The newline after the document is not part of it: the encoded save is compared with the text
    // without it.
    WriteAll(dir / "game.json", doc + "\n");
    const auto run = RunTool({"save", "encode", dir / "game.json", Saves()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(DocumentIn(Saves()), doc);
    Game game = Start();
    // The origin shows that the game took the encoded file itself; matching content alone would
    // not tell where it came from.
    EXPECT_EQ(game.manager->Controller().LastLoad().origin, SaveLoadReport::Origin::SaveFile);
    EXPECT_EQ(game.State().playerMoney.Value(), LargeNumber::Raw(7.25, 3));
    EXPECT_EQ(SaveDocument::Write(game.State()), doc);
}

TEST_F(SaveToolTest, EncodeKeepsTheFileItReplacesAsBackup) {
    WriteSave(*test::PlayedGame());
    const std::string old = ReadAll(Saves());
    // A different game is encoded over the old one, so the backup can be told from the new save.
    WriteAll(dir / "game.json", SaveDocument::Write(*test::NewGame()));
    ASSERT_EQ(RunTool({"save", "encode", dir / "game.json", Saves()}).status, 0);
    EXPECT_EQ(ReadAll(Backup()), old);
}

TEST_F(SaveToolTest, EncodeRefusesWhatTheGameWouldRefuse) {
    WriteSave(*test::PlayedGame());
    const std::string old = ReadAll(Saves());
    // The level is text where a number belongs. The error must give the path to the value, not
    // just say that the document is bad.
    WriteAll(dir / "broken.json", R"({"catwalkStates":[{"levelCount":"many"}]})");
    auto run = RunTool({"save", "encode", dir / "broken.json", Saves()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("catwalkStates[0].levelCount"), std::string::npos) << run.err;

    // This document comes from the game's own writer, so its form is right and only the size of
    // the amount can be refused.
    auto huge = test::PlayedGame();
    huge->playerMoney.SetValue(LargeNumber::Raw(1.0, 20000));
    WriteAll(dir / "huge.json", SaveDocument::Write(*huge));
    run = RunTool({"save", "encode", dir / "huge.json", Saves()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("playerMoney"), std::string::npos) << run.err;
    // Checked after both refusals, so neither of them may have touched the existing save.
    EXPECT_EQ(ReadAll(Saves()), old);
}

TEST_F(SaveToolTest, CheckSummarisesTheGameAsItWouldStart) {
    auto g = test::PlayedGame(1.5, 2);
    g->catwalkStates->resize(5);  // an old save: padded to 31 lines and +20 cash on load
    (*g->deliveryManStates)[0]->porterLevel = 0;
    WriteSave(*g);
    const std::string before = ReadAll(Saves());
    const auto run = RunTool({"save", "check", Saves()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Cash of 1.5 at magnitude 2 is 1,500,000; the 20 added on load makes 1,500,020, hence
    // 1.50002, which the short form still shows as 1.5M. The lines padded on load do not count as
    // bought, the delivery man's level of 0 is reported as warehouse level 1, and neither change
    // counts as a repair.
    EXPECT_EQ(run.out,
              "{\"cash\":\"1.5M\",\"cashCoefficient\":1.50002,\"cashMagnitude\":2,\"linesBought\":5,"
              "\"line1Workers\":40,\"liftLevel\":23,\"warehouseLevel\":1,\"questType\":8,\"repairs\":0}\n");
    EXPECT_EQ(ReadAll(Saves()), before) << "check never changes the file";
}

TEST_F(SaveToolTest, CheckListsRepairsTheGameWouldMake) {
    auto g = test::PlayedGame();
    (*g->catwalkStates)[2]->levelCount = -4;
    WriteSave(*g);
    const auto run = RunTool({"save", "check", Saves()});
    // A negative level is repaired rather than refused, so the status stays 0. The count goes to
    // standard output and the path of the repaired value to standard error.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"repairs\":1"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("catwalkStates[2].levelCount"), std::string::npos) << run.err;
}

struct DamagedFile {
    const char* name;
    std::string content;
    const char* message;
};

// SaveToolTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class SaveToolDamagedTest : public SaveToolTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SaveToolDamagedTest, CheckAndDecodeExitOneNamingTheProblem) {
    WriteAll(Saves(), GetParam().content);
    for (const char* sub : {"check", "decode"}) {
        const auto run = RunTool({"save", sub, Saves()});
        EXPECT_EQ(run.status, 1) << sub;
        // Standard output stays empty on failure, so a caller redirecting it never gets part of a
        // document.
        EXPECT_TRUE(run.out.empty()) << sub;
        EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << sub << ": " << run.err;
    }
}

// The rows damage a save at different depths: plain text, sound encryption under another phrase,
// and a real save cut to 100 characters. An empty file gets a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveToolDamagedTest,
    ::testing::Values(DamagedFile{"Garbage", "not a save\n", "damaged save"},
                      DamagedFile{"WrongPassPhrase", test::SaveText(*test::NewGame(), "Other-Phrase1") + "\n",
                                  "damaged save"},
                      DamagedFile{"Truncated", test::SaveText(*test::NewGame()).substr(0, 100) + "\n", "damaged save"},
                      DamagedFile{"Empty", "", "empty"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveToolTest, CheckRefusesADocumentThatIsNotAGame) {
    // This decrypts correctly and is valid JSON, but an array instead of an object, so it fails
    // only when read as a game.
    WriteAll(Saves(), StringCipher::Encrypt("[1,2,3]", test::kTestPassPhrase) + "\n");
    const auto run = RunTool({"save", "check", Saves()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("damaged save"), std::string::npos) << run.err;
}

TEST_F(SaveToolTest, AWrongPassPhraseIsSuggestedOnce) {
    WriteAll(Saves(), test::SaveText(*test::NewGame(), "Other-Phrase1") + "\n");
    const auto run = RunTool({"save", "decode", Saves()});
    EXPECT_EQ(run.status, 1);
    const auto first = run.err.find("pass phrase");
    ASSERT_NE(first, std::string::npos) << run.err;
    // The second search starts one character past the first match, so any repeat of the hint is
    // found.
    EXPECT_EQ(run.err.find("pass phrase", first + 1), std::string::npos) << run.err;
}

// A device without an end is refused unread.
TEST_F(SaveToolTest, AnEndlessFileIsRefusedNotReadForEver) {
    // Reading /dev/zero never reaches an end, so the file's type has to be checked before its
    // content.
    for (const char* sub : {"check", "decode"}) {
        const auto run = RunTool({"save", sub, "/dev/zero"});
        EXPECT_EQ(run.status, 1) << sub;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << sub << ": " << run.err;
    }
}

TEST_F(SaveToolTest, AMissingFileIsNamed) {
    const auto run = RunTool({"save", "check", dir / "nothing"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nothing: no such file"), std::string::npos) << run.err;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class SaveToolUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SaveToolUsageTest, WrongUsageExitsTwo) {
    const auto run = RunTool(GetParam().args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("save"), std::string::npos) << run.err;
}

// The file names in these rows are never created, and the status must still be 2, not the 1 of a
// missing file.
INSTANTIATE_TEST_SUITE_P(Args, SaveToolUsageTest,
                         ::testing::Values(UsageCase{"NoSubcommand", {"save"}},
                                           UsageCase{"UnknownSubcommand", {"save", "fix", "a"}},
                                           UsageCase{"DecodeWithoutFile", {"save", "decode"}},
                                           UsageCase{"CheckTwoFiles", {"save", "check", "a", "b"}},
                                           UsageCase{"EncodeOneFile", {"save", "encode", "a"}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Help that is asked for goes to standard output with status 0, unlike the usage errors above,
// which go to standard error.
TEST(SaveToolHelpTest, HelpExplainsTheSubcommands) {
    const auto run = RunTool({"save", "--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"decode", "encode", "check", "RF_SAVE_PASSPHRASE"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace rf
