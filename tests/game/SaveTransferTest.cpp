/*
 * Exports a running game's save to a text file and imports such text back, checking the files on
 * disk as well as the loaded state. Each test first puts a known game on disk with StartSavedWith.
 * Export and import finish over later frames and file flushes, so the tests drive both before they
 * look at the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessSceneManager.h"
#include "game/GameFixture.h"
#include "state/SaveTransfer.h"

namespace rf::testing {
namespace {

// Binary mode keeps line ends as they are, so texts compare byte for byte. A file that can't be
// opened reads as an empty string.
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

class SaveTransferTest : public GameFixture {
protected:
    // A game with line 0 bought, `cash` in the wallet, saved.
    void StartSavedWith(const LargeNumber& cash) {
        StartWithFirstLine();
        // The cash is set after the line is bought, so the price does not lower the amount the
        // test expects in the save.
        State().playerMoney.SetValue(cash);
        ASSERT_TRUE(game->SaveAndWait());
    }

    // Runs flushes and frames until the callback has delivered the outcome, for at most 2000
    // rounds with a sleep of 1 ms between them. If it never comes, the test is marked as failed
    // and a default outcome is returned; a fatal assertion can't be used in a function that
    // returns a value.
    ExportOutcome Export(const std::filesystem::path& folder) {
        ExportOutcome got;
        bool done = false;
        game->Extras().ExportSave(folder, [&](const ExportOutcome& o) {
            got = o;
            done = true;
        });
        // The file is written on a thread of its own, in real time.
        for (int i = 0; i < 2000 && !done; ++i) {
            game->FlushFiles();
            game->Frame();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done);
        return got;
    }
};

TEST_F(SaveTransferTest, AnExportedSaveImportsBackWithTheOldGameKept) {
    StartSavedWith(LargeNumber(4.5, 3));
    const std::filesystem::path folder = dir / "Documents";
    std::filesystem::create_directories(folder);
    const ExportOutcome exported = Export(folder);
    ASSERT_TRUE(exported.ok) << exported.error;
    EXPECT_EQ(std::filesystem::path(exported.path).filename(), SaveTransfer::ExportFileName(Clock::UnixNow()));
    EXPECT_EQ(ReadText(exported.path), exported.text + "\n");
    EXPECT_EQ(ReadText(game->SavePath()), exported.text + "\n") << "the save text itself";

    // The game goes on, then the exported text comes back.
    State().playerMoney.SetValue(LargeNumber(7.0, 1));
    // A second line and a different cash set this game apart from the exported one, so the checks
    // below can tell which of the two was loaded.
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
    // ImportSave only accepts the text; the save file changes from this frame on. Frames and
    // flushes alternate so that file work and the steps that wait for it can both finish.
    game->Frame();
    game->FlushFiles();
    for (int i = 0; i < 5; ++i) game->Frame();
    game->FlushFiles();
    game->Frame();
    EXPECT_EQ(ReadText(game->SavePath()), exported.text + "\n");
    ASSERT_EQ(game->Scenes().Loads().size(), 1u) << "the game reloads";
    ASSERT_TRUE(game->Data().IsDataReady().Value());
    EXPECT_EQ(State().Money(), LargeNumber(4.5, 3));
    EXPECT_FALSE((*State().catwalkStates)[1]->is_active);
    ASSERT_EQ(CountStartingWith(dir.Path(), "saves.before-import-"), 1);
    EXPECT_EQ(ReadText(SaveTransfer::BackupPath(game->SavePath().string(), Clock::UnixNow())), beforeImport);
}

TEST_F(SaveTransferTest, ADamagedOrForeignTextIsRefusedAndChangesNothing) {
    StartSavedWith(LargeNumber(1234.0));
    const std::string save = ReadText(game->SavePath());
    GameState other;
    SaveManager::CompleteState(other);
    // A complete save document under a different phrase, so it is the phrase and not the content
    // that gets it refused.
    const std::string foreign = StringCipher::Encrypt(SaveDocument::Write(other), "another game's phrase");
    std::string cut = save.substr(0, save.size() / 2);

    for (const std::string& text : {std::string(), std::string("  \n"), std::string("hello world"),
                                    std::string("bm90IGEgc2F2ZQ=="), cut, foreign}) {
        const SavePreview preview = game->Extras().ImportSave(text);
        EXPECT_FALSE(preview.ok) << "'" << text << "'";
        EXPECT_FALSE(preview.error.empty());
    }
    // An accepted import would touch the file only on a later frame, so without these two calls
    // the checks below would pass even for a text wrongly let through.
    game->FlushFiles();
    game->Frame();
    EXPECT_EQ(ReadText(game->SavePath()), save);
    EXPECT_EQ(CountStartingWith(dir.Path(), "saves.before-import-"), 0);
    EXPECT_TRUE(game->Scenes().Loads().empty());
    EXPECT_EQ(State().Money(), LargeNumber(1234.0));

    // The save's own text is accepted with blanks around it (a clipboard's).
    EXPECT_TRUE(game->Extras().PreviewImport("\n  " + save + "  ").ok);
}

TEST_F(SaveTransferTest, AnExportIntoAFolderThatIsNotThereSaysSo) {
    StartSavedWith(LargeNumber(10.0));
    // The parent folders are absent too; the export has to report this rather than create them.
    const ExportOutcome exported = Export(dir / "no" / "such" / "folder");
    EXPECT_FALSE(exported.ok);
    EXPECT_NE(exported.error.find("folder"), std::string::npos) << exported.error;
}

}  // namespace
}  // namespace rf::testing
