/*
 * Moves saved games between sessions as export text and checks what comes back, what is refused
 * and what stays on disk. A test starts a session, saves it, exports it into a folder, then hands
 * a text to PreviewImport or ImportSave. An accepted import does not touch the save file during
 * the call: it is carried out over later frames and file flushes, ends in a reload of the game,
 * and leaves the replaced save in a "saves.before-import-" file. So the tests compare file texts
 * before the next frame and again after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessSceneManager.h"
#include "control/launch/RocketLaunch.h"
#include "game/GameFixture.h"
#include "state/LaunchRecord.h"
#include "state/SaveDocument.h"
#include "state/SaveTransfer.h"
#include "state/StringCipher.h"

namespace rf::testing {
namespace {

// Reads the bytes unchanged, so line endings count in the comparisons. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        n += e.path().filename().string().starts_with(prefix) ? 1 : 0;
    return n;
}

// The export is JSON with the game's files as texts under "files"; the save is still enciphered
// there. Both at() calls throw on a missing key, so a malformed export fails the test at once.
std::string SaveInExport(const std::string& text) {
    return nlohmann::json::parse(text).at("files").at("saves").get<std::string>();
}

class SaveTransferTest : public GameFixture {
protected:
    // A game with line 0 bought, `cash` in the wallet, saved.
    void StartSavedWith(const LargeNumber& cash) {
        StartWithFirstLine();
        // The cash is set after the first line is bought, so that price does not show in it, and
        // before the save, so the file holds this exact amount.
        State().playerMoney.SetValue(cash);
        ASSERT_TRUE(game->SaveAndWait());
    }
};

TEST_F(SaveTransferTest, AnExportedSaveImportsBackWithTheOldGameKept) {
    StartSavedWith(LargeNumber(4.5, 3));
    const std::filesystem::path folder = dir / "Documents";
    // The folder has to be there first, since an export does not create it.
    std::filesystem::create_directories(folder);
    const ExportOutcome exported = Export(folder);
    ASSERT_TRUE(exported.ok) << exported.error;
    EXPECT_EQ(std::filesystem::path(exported.path).filename(), SaveTransfer::ExportFileName(Clock::UnixNow()));
    EXPECT_EQ(ReadText(exported.path), exported.text + "\n");
    const std::string saveText = ReadText(game->SavePath());
    // The save file ends with a line break that the export leaves out, so it is added back before
    // comparing.
    EXPECT_EQ(SaveInExport(exported.text) + "\n", saveText) << "the save text itself";

    // The game goes on, then the exported text comes back.
    State().playerMoney.SetValue(LargeNumber(7.0, 1));
    ASSERT_EQ(game->Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    ASSERT_TRUE(game->SaveAndWait());
    const std::string beforeImport = ReadText(game->SavePath());

    const SavePreview preview = game->Extras().PreviewImport(ReadText(exported.path));
    ASSERT_TRUE(preview.ok) << preview.error;
    EXPECT_EQ(preview.cash, LargeNumber(4.5, 3));
    EXPECT_EQ(preview.lines, 1);
    EXPECT_EQ(preview.rocketStages, 0);

    ASSERT_TRUE(game->Extras().ImportSave(ReadText(exported.path)).ok);
    EXPECT_EQ(ReadText(game->SavePath()), beforeImport) << "nothing changes before the next frame";
    game->Frame();
    // Flushing and framing in turn lets the file work finish and then gives the game a frame to
    // act on it; the extra frames leave room for the reload.
    game->FlushFiles();
    for (int i = 0; i < 5; ++i) game->Frame();
    game->FlushFiles();
    game->Frame();
    EXPECT_EQ(ReadText(game->SavePath()), saveText);
    ASSERT_EQ(game->Scenes().Loads().size(), 1u) << "the game reloads";
    ASSERT_TRUE(game->Data().IsDataReady().Value());
    EXPECT_EQ(State().Money(), LargeNumber(4.5, 3));
    EXPECT_FALSE((*State().catwalkStates)[1]->is_active);
    ASSERT_EQ(CountStartingWith(dir.Path(), "saves.before-import-"), 1);
    EXPECT_EQ(ReadText(SaveTransfer::BackupPath(game->SavePath().string(), Clock::UnixNow())), beforeImport);
}

// Moving a game in its third run to a new machine: the export carries the
// whole set, and the game there plays on in run 3 with the same rocket,
// investors, statistics and launches, its own first game kept aside.
TEST_F(SaveTransferTest, AGameInItsThirdRunMovesWhole) {
    const std::filesystem::path from = dir / "from";
    const std::filesystem::path to = dir / "to";
    std::filesystem::create_directories(from);
    const LargeNumber investors(167.0);
    {
        GameState state;
        SaveManager::CompleteState(state);
        for (auto& line : *state.catwalkStates) line->prestige = investors;
        (*state.catwalkStates)[0]->is_active = true;
        state.rocketStageCount = 2;
        state.buildRocketProgress.SetValue(LargeNumber(3.0, 2));
        state.file_updated_time = static_cast<int32_t>(kGameStart);
        std::ofstream(from / "saves") << StringCipher::Encrypt(SaveDocument::Write(state), kGamePassPhrase) << '\n';
        LaunchRecord record;
        // Two launches are behind this game, so it is in run 2 + 1 = 3; runSeconds has one entry
        // for each finished run.
        record.launches = 2;
        record.runSeconds = {3600, 1800};
        record.runStartedAt = kGameStart - 600;
        record.runEarned = LargeNumber(4.0, 2);
        record.boardroom = {2, 1};
        std::ofstream(from / "launches.json") << record.ToJson();
    }
    GameSessionOptions options = Options();
    options.dataDir = from;
    Start(options);
    // The condition never holds, so this runs for the whole limit and lets the game play on from
    // the written files before anything is measured.
    RunUntil([] { return false; }, 2.0);
    ASSERT_TRUE(game->SaveAndWait());
    const LaunchRecord launches = game->Launches().Record();
    const int32_t stage = State().rocketStageCount;
    const LargeNumber progress = State().buildRocketProgress.Value();
    // Zero would match a fresh game, so the progress must be above it for the later comparison to
    // prove anything.
    ASSERT_GT(progress, LargeNumber{});
    const auto milestones = game->Settings().rocketStagesMilestones;
    const double managerPriceScale = game->Settings().managerPriceScale;
    // A scale below 1.0 shows the boardroom levels were applied here, so finding the same value
    // after the import means they travelled too.
    EXPECT_LT(managerPriceScale, 1.0);
    const ExportOutcome exported = Export(dir.Path());
    ASSERT_TRUE(exported.ok) << exported.error;
    const GameStatistics statistics = game->Extras().Statistics().Current();
    game.reset();

    options.dataDir = to;
    Start(options);
    ASSERT_TRUE(game->SaveAndWait());
    // The target has a game of its own in run 1, which the import must replace and keep aside.
    EXPECT_EQ(game->Launches().Preview().run, 1);
    const SavePreview preview = game->Extras().ImportSave(ReadText(exported.path));
    ASSERT_TRUE(preview.ok) << preview.error;
    EXPECT_EQ(preview.run, 3);
    for (int i = 0; i < 10; ++i) {
        game->Frame();
        game->FlushFiles();
    }
    ASSERT_TRUE(game->Data().IsDataReady().Value());
    EXPECT_EQ(game->Launches().Record(), launches);
    EXPECT_EQ(game->Launches().Preview().run, 3);
    EXPECT_EQ(game->Launches().Investors(), investors);
    EXPECT_EQ(State().rocketStageCount, stage);
    EXPECT_EQ(State().buildRocketProgress.Value(), progress);
    EXPECT_EQ(game->Settings().rocketStagesMilestones, milestones) << "the rocket of run 3";
    EXPECT_EQ(game->Settings().managerPriceScale, managerPriceScale) << "the boardroom's levels";
    EXPECT_EQ(game->Extras().Statistics().Current().totalEarned, statistics.totalEarned);
    EXPECT_EQ(game->Extras().Statistics().Current().rocketStages, statistics.rocketStages);

    // A new session there reads the same set back from its files.
    game.reset();
    Start(options);
    EXPECT_EQ(game->Launches().Record(), launches);
    EXPECT_EQ(game->Settings().rocketStagesMilestones, milestones);
    EXPECT_EQ(game->Settings().managerPriceScale, managerPriceScale);
    EXPECT_EQ(CountStartingWith(to, "saves.before-import-"), 1);
}

// What the import refuses before anything is touched: files that disagree,
// a newer version's export, a file it does not know, a damaged side file.
TEST_F(SaveTransferTest, AnExportWhoseFilesDisagreeOrComeFromANewerGameIsRefused) {
    StartSavedWith(LargeNumber(1234.0));
    const std::string save = ReadText(game->SavePath());
    const std::string line = save.substr(0, save.size() - 1);
    ProgressTexts files;
    files.save = line;
    // The save is of a first run, while two launches would mean run 3.
    files.launches = R"({"launches":2})";
    const std::string disagree = SaveTransfer::ExportText(files);
    nlohmann::json newer = nlohmann::json::parse(disagree);
    // The files inside still disagree, yet the message expected is the one about the version, so
    // that check has to win.
    newer["rocket_factory_progress"] = 7;
    nlohmann::json unknown = nlohmann::json::parse(disagree);
    unknown["files"].erase("launches.json");
    unknown["files"]["wardrobe.json"] = "{}";
    // This text and the next two each break a different rule on the launch record: a level with 0
    // launches, 51 levels with 1 launch, and a count of -1.
    files.launches = R"({"launches":0,"boardroom":{"managers":1}})";
    const std::string spentUnlaunched = SaveTransfer::ExportText(files);
    files.launches = R"({"launches":1,"boardroom":{"managers":51}})";
    const std::string boardroomBeyond = SaveTransfer::ExportText(files);
    files.launches = R"({"launches":-1})";
    const std::string damaged = SaveTransfer::ExportText(files);
    // A save a newer version wrote, with a field this one does not know.
    nlohmann::json document = nlohmann::json::parse(SaveDocument::Write(State()));
    document["catwalkStates"][0]["robots"] = 3;
    const std::string newerSave = StringCipher::Encrypt(document.dump(), kGamePassPhrase);
    struct Case {
        std::string text;
        std::string says;
    };
    for (const Case& c :
         {Case{disagree, "disagree"}, Case{newer.dump(), "newer version"}, Case{unknown.dump(), "wardrobe.json"},
          Case{damaged, "\"launches\""}, Case{spentUnlaunched, "boardroom levels, but no launch"},
          Case{boardroomBeyond, "\"managers\" is beyond"}, Case{disagree.substr(0, disagree.size() / 2), "cut short"},
          Case{newerSave, "\"catwalkStates[0].robots\", which this version"}}) {
        // ImportSave rather than PreviewImport, so a refusal must also leave nothing waiting for
        // the frame run after the loop.
        const SavePreview preview = game->Extras().ImportSave(c.text);
        EXPECT_FALSE(preview.ok);
        EXPECT_NE(preview.error.find(c.says), std::string::npos) << preview.error;
    }
    game->FlushFiles();
    game->Frame();
    EXPECT_EQ(ReadText(game->SavePath()), save);
    EXPECT_EQ(CountStartingWith(dir.Path(), "saves.before-import-"), 0);

    // With a byte-order mark before it, as an editor may save it, it is
    // accepted; so is the save's own line (an older export).
    files.launches.reset();
    EXPECT_TRUE(game->Extras().PreviewImport("\xEF\xBB\xBF" + SaveTransfer::ExportText(files) + "\r\n").ok);
    EXPECT_TRUE(game->Extras().PreviewImport("\xEF\xBB\xBF" + line).ok);
}

// Two exports of one day never overwrite each other.
TEST_F(SaveTransferTest, EachExportIsANewFile) {
    StartSavedWith(LargeNumber(10.0));
    const ExportOutcome first = Export(dir.Path());
    const ExportOutcome second = Export(dir.Path());
    ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
    EXPECT_NE(first.path, second.path);
    // The first 30 characters are the stem; replacing the four after them puts "-2" before the
    // extension.
    EXPECT_EQ(std::filesystem::path(second.path).filename().string(),
              SaveTransfer::ExportFileName(Clock::UnixNow()).replace(30, 4, "-2.txt"));
    EXPECT_EQ(ReadText(first.path), first.text + "\n");
}

TEST_F(SaveTransferTest, ADamagedOrForeignTextIsRefusedAndChangesNothing) {
    StartSavedWith(LargeNumber(1234.0));
    const std::string save = ReadText(game->SavePath());
    GameState other;
    SaveManager::CompleteState(other);
    // A well-formed document enciphered under another phrase, so the phrase alone is enough reason
    // to refuse it.
    const std::string foreign = StringCipher::Encrypt(SaveDocument::Write(other), "another game's phrase");
    std::string cut = save.substr(0, save.size() / 2);

    for (const std::string& text : {std::string(), std::string("  \n"), std::string("hello world"),
                                    std::string("bm90IGEgc2F2ZQ=="), cut, foreign}) {
        const SavePreview preview = game->Extras().ImportSave(text);
        EXPECT_FALSE(preview.ok) << "'" << text << "'";
        EXPECT_FALSE(preview.error.empty());
    }
    game->FlushFiles();
    game->Frame();
    EXPECT_EQ(ReadText(game->SavePath()), save);
    EXPECT_EQ(CountStartingWith(dir.Path(), "saves.before-import-"), 0);
    EXPECT_TRUE(game->Scenes().Loads().empty());
    EXPECT_EQ(State().Money(), LargeNumber(1234.0));

    // The save's own text is accepted with blanks around it (a clipboard's).
    EXPECT_TRUE(game->Extras().PreviewImport("\n  " + save + "  ").ok);
}

// A missing folder is reported through ok and error, with the message naming the folder as the
// problem; no exception reaches the caller.
TEST_F(SaveTransferTest, AnExportIntoAFolderThatIsNotThereSaysSo) {
    StartSavedWith(LargeNumber(10.0));
    const ExportOutcome exported = Export(dir / "no" / "such" / "folder");
    EXPECT_FALSE(exported.ok);
    EXPECT_NE(exported.error.find("folder"), std::string::npos) << exported.error;
}

}  // namespace
}  // namespace rf::testing
