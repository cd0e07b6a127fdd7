/*
 * Drives the save pipeline from end to end on real files: start a game, change it, save, and start
 * again. Loading tries the save file first, then the backup, then a new game, while a save that
 * replaces a usable file keeps the old one as the backup. The tests follow that path through
 * normal saves, short or incomplete games, damaged, empty and unreadable files, and failing
 * writes. File work runs in the background, so a test has to run frames or wait for the storage to
 * be idle before it looks at the folder. Saves are allowed only once the first tutorial phase is
 * finished, which is why many tests set that first.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "state/SavePipelineTestSupport.h"

namespace rf {
namespace {

using test::FileExists;
using test::ReadAll;
using test::WriteAll;

// Takes Start, the file paths and the clock from the fixture and adds only the gtest base. The
// parameterised suites below build on this class.
class SavePipelineTest : public ::testing::Test, public test::SavePipelineFixture {};

// An ASSERT in a helper leaves only the helper, not the calling test, which runs on after a
// failure. The ASSERTs guard the dereferences and the indexing that follow them.
void ExpectNewGame(const GameState& g) {
    EXPECT_EQ(g.playerMoney.Value(), LargeNumber(20.0));
    ASSERT_TRUE(g.catwalkStates);
    ASSERT_EQ(g.catwalkStates->size(), 31u);
    for (std::size_t i = 0; i < 31; ++i) {
        const CatwalkState& l = *(*g.catwalkStates)[i];
        EXPECT_EQ(l.id, static_cast<int>(i));
        EXPECT_FALSE(l.is_active);
        // Only the first line starts with a level, so a new player has one line to work with; the
        // other thirty start at 0.
        EXPECT_EQ(l.levelCount, i == 0 ? 1 : 0);
    }
    ASSERT_TRUE(g.porterState);
    EXPECT_EQ(g.porterState->porterLevel, 1);
    EXPECT_FALSE(g.porterState->isDeliveryMan);
    ASSERT_TRUE(g.deliveryManStates);
    ASSERT_EQ(g.deliveryManStates->size(), 1u);
    EXPECT_TRUE((*g.deliveryManStates)[0]->isDeliveryMan);
    EXPECT_EQ((*g.deliveryManStates)[0]->porterLevel, 1);
    ASSERT_TRUE(g.DeliveryState);
    EXPECT_TRUE(g.DeliveryState->Money().IsZero());
}

TEST_F(SavePipelineTest, FirstStartIsANewGameAndNothingIsSavedDuringTheFirstTutorialPhase) {
    Game game = Start();
    ASSERT_TRUE(game.data->IsDataReady().Value());
    ExpectNewGame(game.State());
    EXPECT_FALSE(game.data->LoadedFromDamagedSave());
    EXPECT_EQ(game.manager->Controller().LastLoad().origin, SaveLoadReport::Origin::NewGame);

    // The rest of the test means nothing unless the phase really starts at 0, so leftover
    // preferences stop it here.
    ASSERT_EQ(PrefsHelper::GetTutorPhase(), 0);
    // The save is requested like any other, and the pipeline itself has to drop it while the phase
    // is 0.
    SaveAndWait(game);
    EXPECT_FALSE(FileExists(Saves()));

    PrefsHelper::SaveTutorPhaseFinished(1);
    SaveAndWait(game);
    EXPECT_TRUE(FileExists(Saves()));
}

TEST_F(SavePipelineTest, DataReadyWaitsForTheWorkerAndALaterFrame) {
    WriteSave(*test::PlayedGame());
    // Built by hand instead of through Start, which hands back a game that has already loaded.
    // Here no frame may run before the first checks.
    auto manager = std::make_unique<SaveManager>(
        std::make_unique<LocalSaveController>(test::kTestPassPhrase, dir.Path(), &scheduler));
    PlayerData data(settings, *manager);
    ::usleep(20000);
    // The sleep gives the worker time to read the file. The state must stay unset even so, because
    // the result is handed over in a frame and none has run yet.
    EXPECT_FALSE(data.IsDataReady().Value()) << "the load completes on the main thread only";
    EXPECT_EQ(data.GetCurrentState(), nullptr);
    // Runs frames until the condition holds. The ASSERT protects the next line, which dereferences
    // the state.
    ASSERT_TRUE(Frames([&] { return data.IsDataReady().Value(); }));
    EXPECT_EQ(data.GetCurrentState()->playerMoney.Value(), LargeNumber::Raw(1.5, 2));
}

TEST_F(SavePipelineTest, ASaveStampsTheTimeAndLoadsBackTheSameGame) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    WriteSave(*test::PlayedGame());
    // Declared outside the block so that the text outlives the first game and can be compared with
    // the second.
    std::string saved;
    {
        // The block ends the first game before the second one starts, so the second can get its
        // state only from disk.
        Game game = Start();
        // Moves the clock after loading and before saving. A stamp of 1'700'000'123 can then come
        // only from the save.
        clock.Set(1'700'000'123);
        SaveAndWait(game);
        EXPECT_EQ(game.State().file_updated_time, 1'700'000'123);
        for (const auto& l : *game.State().catwalkStates) EXPECT_EQ(l->lastSaveTime, 1'700'000'123);
        // Taken after the save, so it includes the new stamps and can be compared with the file as
        // it is.
        saved = SaveDocument::Write(game.State());
    }
    const std::string file = ReadAll(Saves());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), '\n');
    // The first line feed is also the last character, so the enciphered text has no break inside
    // it.
    EXPECT_EQ(file.find('\n'), file.size() - 1) << "one line";
    EXPECT_EQ(DocumentIn(Saves()), saved);

    Game again = Start();
    EXPECT_EQ(again.manager->Controller().LastLoad().origin, SaveLoadReport::Origin::SaveFile);
    EXPECT_EQ(SaveDocument::Write(again.State()), saved);
    EXPECT_EQ(again.data->GetLastSaveTime(), 1'700'000'123);
}

// Enciphering the same document twice gives different text, so files are compared through
// DocumentIn, which deciphers them. The second save must move the first file to the backup byte
// for byte, without enciphering it again.
TEST_F(SavePipelineTest, TwoSavesOfOneStateDifferButHoldTheSameDocument) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    Game game = Start();
    SaveAndWait(game);
    const std::string first = ReadAll(Saves());
    SaveAndWait(game);
    const std::string second = ReadAll(Saves());
    EXPECT_NE(first, second);
    EXPECT_EQ(DocumentIn(Saves()), DocumentIn(Backup()));
    EXPECT_EQ(ReadAll(Backup()), first);
}

TEST_F(SavePipelineTest, FreshStartIgnoresTheFileAndTheNextSaveKeepsItAsBackup) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    WriteSave(*test::PlayedGame());
    const std::string old = ReadAll(Saves());
    // Set before Start, because it decides whether loading looks at the save file at all.
    GlobalConstant::FreshStart = true;
    Game game = Start();
    ExpectNewGame(game.State());
    EXPECT_EQ(ReadAll(Saves()), old) << "loading alone never writes";
    SaveAndWait(game);
    EXPECT_EQ(DocumentIn(Saves()), SaveDocument::Write(game.State()));
    // The old file was ignored while loading but still becomes the backup, so a fresh start does
    // not destroy the earlier game with its first save.
    EXPECT_EQ(ReadAll(Backup()), old);
}

TEST_F(SavePipelineTest, ClearStateAndSignInAgainLoadsTheSavedGame) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    Game game = Start();
    game.State().playerMoney.SetValue(LargeNumber(777.0));
    SaveAndWait(game);
    std::vector<bool> ready;
    // The subscriber is told the current value at once, which gives the first true in the list
    // checked below. ClearState adds the false and the second load adds the last true.
    Subscription s = game.data->IsDataReady().Subscribe([&](bool v) { ready.push_back(v); });
    game.data->ClearState();
    EXPECT_EQ(game.data->GetCurrentState(), nullptr);
    game.data->TryToSignIn();
    ASSERT_TRUE(Frames([&] { return game.data->IsDataReady().Value(); }));
    EXPECT_EQ(game.State().playerMoney.Value(), LargeNumber(777.0));
    EXPECT_EQ(ready, (std::vector<bool>{true, false, true}));
}

TEST_F(SavePipelineTest, ManagersAndSettingsQueries) {
    Game game = Start();
    EXPECT_FALSE(game.data->HasAllManagers());
    // Compares addresses: the query must hand out the fixture's own settings object and not a
    // copy.
    EXPECT_EQ(game.data->GetCurrentGameSettings(), &settings[0]);
    game.State().porterState->is_auto = true;
    (*game.State().deliveryManStates)[0]->is_auto = true;
    // The lift and the delivery man are automatic by now, yet one automatic line is needed too. A
    // single line is enough, as index 4 shows next.
    EXPECT_FALSE(game.data->HasAllManagers()) << "no line runs on a manager yet";
    (*game.State().catwalkStates)[4]->is_auto = true;
    EXPECT_TRUE(game.data->HasAllManagers());
}

// --- ValidateInfo ---------------------------------------------------------

struct PaddingCase {
    const char* name;
    int records;  // -1: no list at all
    std::size_t expectedRecords;
    // Every case starts with 5. Padding adds the starting cash of 20, making 25, and a list that
    // is left alone keeps the 5.
    double expectedCash;
};

class ValidateInfoPaddingTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(ValidateInfoPaddingTest, PadsShortListsTo31AndGivesTheStartingCash) {
    const PaddingCase& c = GetParam();
    GameState g;
    g.playerMoney.SetValue(LargeNumber(5.0));
    // A negative count leaves the list absent, which is different from a list that is present but
    // empty.
    if (c.records >= 0) {
        g.catwalkStates.emplace();
        for (int i = 0; i < c.records; ++i) {
            auto l = std::make_unique<CatwalkState>();
            l->id = i;
            // Makes the first two lines active, so the given records are not all in their default
            // state.
            l->is_active = i < 2;
            g.catwalkStates->push_back(std::move(l));
        }
    }
    GameSettings settings;
    SaveManager::ValidateInfo(g, settings);
    ASSERT_EQ(g.catwalkStates->size(), c.expectedRecords);
    // Added records must carry on the numbering. With five given, the first new one gets id 5 and
    // the last id 30.
    for (std::size_t i = 0; i < c.expectedRecords; ++i) EXPECT_EQ((*g.catwalkStates)[i]->id, static_cast<int>(i));
    EXPECT_EQ(g.playerMoney.Value(), LargeNumber(c.expectedCash));
    // The settings started out empty as well, so the same call has to fill in one miner entry per
    // line.
    EXPECT_EQ(settings.GetMinerSettingsList().size(), static_cast<std::size_t>(GameSettings::kLineCount));
}

// Pins where padding begins: 29 records are filled up to 31 and earn the cash, while 30 records
// stay at 30 and earn nothing. Changing that threshold would hand starting cash to games that do
// not get it now.
INSTANTIATE_TEST_SUITE_P(Lists, ValidateInfoPaddingTest,
                         ::testing::Values(PaddingCase{"Absent", -1, 31, 25.0}, PaddingCase{"Five", 5, 31, 25.0},
                                           PaddingCase{"TwentyNine", 29, 31, 25.0}, PaddingCase{"Thirty", 30, 30, 5.0},
                                           PaddingCase{"ThirtyOne", 31, 31, 5.0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Zeroes several fields at once and checks that only those that need a floor are raised. The
// second delivery man's level of 17 shows that a level above zero is kept.
TEST(ValidateInfoTest, RaisesLevelsOfZeroAndMarksDeliveryMen) {
    auto g = test::PlayedGame();
    (*g->catwalkStates)[0]->levelCount = 0;
    (*g->catwalkStates)[3]->levelCount = 0;
    g->porterState->porterLevel = 0;
    (*g->deliveryManStates)[0]->porterLevel = 0;
    (*g->deliveryManStates)[1]->isDeliveryMan = false;
    // Takes the whole record away, so the validation has to create a new one.
    g->DeliveryState.reset();
    // This time must reach lastSaveTime on every line, whatever the lines held before.
    g->file_updated_time = 1'650'000'000;
    GameSettings settings;
    SaveManager::ValidateInfo(*g, settings);
    EXPECT_EQ((*g->catwalkStates)[0]->levelCount, 1);
    EXPECT_EQ((*g->catwalkStates)[3]->levelCount, 0) << "only the first line gets its worker";
    EXPECT_EQ(g->porterState->porterLevel, 1);
    EXPECT_EQ((*g->deliveryManStates)[0]->porterLevel, 1);
    EXPECT_TRUE((*g->deliveryManStates)[0]->isDeliveryMan);
    EXPECT_TRUE((*g->deliveryManStates)[1]->isDeliveryMan);
    EXPECT_EQ((*g->deliveryManStates)[1]->porterLevel, 17);
    ASSERT_TRUE(g->DeliveryState);
    for (const auto& l : *g->catwalkStates) EXPECT_EQ(l->lastSaveTime, 1'650'000'000);
    EXPECT_EQ(g->playerMoney.Value(), LargeNumber::Raw(1.5, 2)) << "a full list gets no starting cash";
}

// --- Files that cannot be used -------------------------------------------

struct BadFile {
    const char* name;
    std::function<std::string(const std::string& good)> make;  // from a good file's text (with line feed)
};

// Each entry breaks the file at a different depth. Some texts cannot be deciphered, while NotJson
// and WrongTypes use the right pass phrase and fail only when the document is parsed.
// CutBeforeTheLineFeed drops two characters, the line feed and the last one of the cipher text.
// Binary passes its length of 7, because a plain C string would end at the zero byte.
std::vector<BadFile> BadFiles() {
    return {
        {"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"CutBeforeTheLineFeed", [](const std::string& good) { return good.substr(0, good.size() - 2); }},
        {"FlippedByte",
         [](const std::string& good) {
             std::string s = good;
             // Writes B when the middle byte is already A, so the text is sure to change whatever
             // the cipher produced.
             s[s.size() / 2] = s[s.size() / 2] == 'A' ? 'B' : 'A';
             return s;
         }},
        {"WrongPassPhrase",
         [](const std::string&) { return test::SaveText(*test::PlayedGame(), "Other-Phrase1") + "\n"; }},
        {"Garbage", [](const std::string&) { return std::string("this is not a save file at all\n"); }},
        {"Binary", [](const std::string&) { return std::string("\x01\x02\xff\xfe\x00zz", 7); }},
        {"NotJson", [](const std::string&) { return StringCipher::Encrypt("hello", test::kTestPassPhrase) + "\n"; }},
        {"WrongTypes",
         [](const std::string&) {
             return StringCipher::Encrypt(R"({"playerMoney":"lots"})", test::kTestPassPhrase) + "\n";
         }},
        {"FortyLines",
         [](const std::string&) {
             // Forty lines make a document that deciphers and parses well, and is refused only for
             // its number of lines.
             auto g = test::PlayedGame();
             while (g->catwalkStates->size() < 40) g->catwalkStates->push_back(std::make_unique<CatwalkState>());
             return test::SaveText(*g) + "\n";
         }},
    };
}

// Uses WithParamInterface and not TestWithParam, since SavePipelineTest already derives from
// testing::Test and a second such base would be ambiguous.
class SavePipelineBadFileTest : public SavePipelineTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SavePipelineBadFileTest, IsKeptAsideAndTheBackupIsLoaded) {
    // The backup holds 4.0 at magnitude 3, unlike the 1.5 at 2 of the save, so the cash alone
    // tells which file was loaded.
    auto good = test::PlayedGame(4.0, 3);
    WriteBackup(*good);
    const std::string bad = GetParam().make(test::SaveText(*test::PlayedGame()) + "\n");
    WriteAll(Saves(), bad);

    Game game = Start();
    EXPECT_TRUE(game.data->LoadedFromDamagedSave());
    EXPECT_NE(game.data->DamagedSaveReason().find("saves"), std::string::npos) << game.data->DamagedSaveReason();
    EXPECT_EQ(game.manager->Controller().LastLoad().origin, SaveLoadReport::Origin::Backup);
    EXPECT_EQ(game.State().playerMoney.Value(), LargeNumber::Raw(4.0, 3)) << "the player keeps the progress";

    // The damaged file is moved in the background, so the folder is looked at only once the
    // storage is idle.
    ASSERT_TRUE(Frames([&] { return !game.Storage().IsBusy(); }));
    const auto aside = test::FilesStartingWith(dir.Path(), "saves.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // The end of the name is the clock's time in seconds, which the fixture holds fixed.
    EXPECT_EQ(aside[0], "saves.damaged-1700000000");
    EXPECT_EQ(ReadAll(dir / aside[0]), bad);
    // The file was moved and not copied, so no damaged save is left for the next start to trip
    // over.
    EXPECT_FALSE(FileExists(Saves()));

    // The flag stays set after loading until it is acknowledged, which gives the game time to tell
    // the player.
    game.data->AcknowledgeDamagedSave();
    EXPECT_FALSE(game.data->LoadedFromDamagedSave());
}

// Saves twice on purpose. A damaged file that had merely become the backup would survive the first
// save and be replaced by the second, so both are needed to show that the copy set aside is out of
// that rotation.
TEST_P(SavePipelineBadFileTest, WithoutABackupANewGameStartsAndTheFileSurvivesItsSaves) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    const std::string bad = GetParam().make(test::SaveText(*test::PlayedGame()) + "\n");
    WriteAll(Saves(), bad);

    Game game = Start();
    ExpectNewGame(game.State());
    EXPECT_TRUE(game.data->LoadedFromDamagedSave());
    SaveAndWait(game);
    SaveAndWait(game);
    const auto aside = test::FilesStartingWith(dir.Path(), "saves.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(dir / aside[0]), bad);
    EXPECT_EQ(DocumentIn(Saves()), SaveDocument::Write(game.State()));
}

INSTANTIATE_TEST_SUITE_P(Files, SavePipelineBadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& p) { return std::string(p.param.name); });

struct EmptyCase {
    const char* name;
    const char* content;  // nullptr: no "saves" at all
    bool withBackup;
    // Where the loaded game must come from; the state and the load report are both checked against
    // it.
    SaveLoadReport::Origin origin;
};

class SavePipelineEmptyTest : public SavePipelineTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(SavePipelineEmptyTest, TriesTheBackupBeforeANewGame) {
    const EmptyCase& c = GetParam();
    // A null content writes no file at all, so the missing and the empty file go through the same
    // test.
    if (c.content) WriteAll(Saves(), c.content);
    if (c.withBackup) WriteBackup(*test::PlayedGame(9.0, 4));
    Game game = Start();
    EXPECT_FALSE(game.data->LoadedFromDamagedSave()) << "an empty or missing file is not damage";
    EXPECT_EQ(game.manager->Controller().LastLoad().origin, c.origin);
    if (c.withBackup) {
        EXPECT_EQ(game.State().playerMoney.Value(), LargeNumber::Raw(9.0, 4));
    } else {
        ExpectNewGame(game.State());
    }
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "saves.damaged-").empty());
}

// A file holding just a line feed counts as empty too. Without a backup, each kind of empty or
// missing save leads to a new game.
INSTANTIATE_TEST_SUITE_P(Files, SavePipelineEmptyTest,
                         ::testing::Values(EmptyCase{"EmptyWithBackup", "", true, SaveLoadReport::Origin::Backup},
                                           EmptyCase{"EmptyAlone", "", false, SaveLoadReport::Origin::NewGame},
                                           EmptyCase{"LineFeedAlone", "\n", false, SaveLoadReport::Origin::NewGame},
                                           EmptyCase{"MissingWithBackup", nullptr, true,
                                                     SaveLoadReport::Origin::Backup},
                                           EmptyCase{"MissingAlone", nullptr, false, SaveLoadReport::Origin::NewGame}),
                         [](const auto& p) { return std::string(p.param.name); });

// A save normally turns the current file into the backup. Doing that with an empty file would
// replace the only good copy of the game, so this step has to be skipped here.
TEST_F(SavePipelineTest, AnEmptyFileWithAGoodBackupKeepsTheBackupThroughTheNextSave) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    WriteAll(Saves(), "");
    WriteBackup(*test::PlayedGame(9.0, 4));
    const std::string backup = ReadAll(Backup());
    Game game = Start();
    SaveAndWait(game);
    EXPECT_EQ(ReadAll(Backup()), backup) << "the empty file was not worth keeping";
    EXPECT_EQ(DocumentIn(Saves()), SaveDocument::Write(game.State()));
}

TEST_F(SavePipelineTest, ADeciphersToNothingFileIsAnEmptySave) {
    WriteAll(Saves(), StringCipher::Encrypt("", test::kTestPassPhrase) + "\n");
    Game game = Start();
    ExpectNewGame(game.State());
    EXPECT_FALSE(game.data->LoadedFromDamagedSave());
}

// The two prefixes do not overlap: saves.bak.damaged- does not begin with saves.damaged-, so each
// file is counted once, under its own name.
TEST_F(SavePipelineTest, ADamagedBackupIsKeptAsideToo) {
    WriteAll(Saves(), "garbage\n");
    WriteAll(Backup(), "more garbage\n");
    Game game = Start();
    ExpectNewGame(game.State());
    EXPECT_TRUE(game.data->LoadedFromDamagedSave());
    ASSERT_TRUE(Frames([&] { return !game.Storage().IsBusy(); }));
    EXPECT_EQ(test::FilesStartingWith(dir.Path(), "saves.damaged-").size(), 1u);
    EXPECT_EQ(test::FilesStartingWith(dir.Path(), "saves.bak.damaged-").size(), 1u);
}

// A file out of reach (a game once run with sudo, a failing disk) may be
// whole: it is neither taken for missing nor for damaged. Nothing loads,
// nothing is moved and nothing is written, the other file included.
struct UnreachableCase {
    const char* name;
    bool saveExists;     // else only the backup is there
    bool saveReadFails;  // else the backup's read fails
    int error;
};

class SavePipelineUnreachableTest : public SavePipelineTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(SavePipelineUnreachableTest, LeavesBothFilesAndWritesNothing) {
    const UnreachableCase& c = GetParam();
    // Saving is allowed by the tutorial phase, so when nothing is written below, the unreadable
    // file is the reason.
    PrefsHelper::SaveTutorPhaseFinished(1);
    if (c.saveExists) WriteSave(*test::PlayedGame());
    WriteBackup(*test::PlayedGame());
    // The prefix covers the save, the backup and the names used for files set aside, so comparing
    // the listings shows anything added, moved or removed.
    const auto before = test::FilesStartingWith(dir.Path(), "saves");
    const std::string save = c.saveExists ? ReadAll(Saves()) : std::string();
    const std::string backup = ReadAll(Backup());
    const std::string failing = c.saveReadFails ? Saves() : Backup();

    // The hook is asked before a file step and returns the errno value to fail with, or 0 to let
    // it go ahead. Only reads of the one chosen path fail here.
    Game game =
        Start([&](IoStep s, const std::string& path) { return s == IoStep::Read && path == failing ? c.error : 0; });
    EXPECT_FALSE(game.data->IsDataReady().Value());
    EXPECT_NE(game.data->UnavailableReason().find(std::strerror(c.error)), std::string::npos)
        << game.data->UnavailableReason();
    EXPECT_NE(game.data->UnavailableReason().find(failing), std::string::npos);
    EXPECT_FALSE(game.data->LoadedFromDamagedSave());
    // Asks for a save although no game was loaded. Writing one now could replace a file that is
    // whole but out of reach.
    SaveAndWait(game);

    EXPECT_EQ(test::FilesStartingWith(dir.Path(), "saves"), before);
    // Without a save there is no content to compare; the listing above already shows that none was
    // created.
    if (c.saveExists) {
        EXPECT_EQ(ReadAll(Saves()), save);
    }
    EXPECT_EQ(ReadAll(Backup()), backup);
    // Failed writes count as well, so the sum of zero means that no write was even tried.
    EXPECT_EQ(game.Storage().SucceededWriteCount() + game.Storage().FailedWriteCount(), 0);
}

// The backup faults come with a missing save, so that loading goes on to the backup and meets the
// error there.
INSTANTIATE_TEST_SUITE_P(Faults, SavePipelineUnreachableTest,
                         ::testing::Values(UnreachableCase{"SaveNoPermission", true, true, EACCES},
                                           UnreachableCase{"SaveIoError", true, true, EIO},
                                           UnreachableCase{"BackupNoPermissionSaveMissing", false, false, EACCES},
                                           UnreachableCase{"BackupIoErrorSaveMissing", false, false, EIO}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SavePipelineTest, ADamagedFileThatCannotBeMovedIsNeverOverwrittenByTheNewGame) {
    // Created before the game, because the warning about the failed move is already logged while
    // loading.
    test::LogCapture log;
    PrefsHelper::SaveTutorPhaseFinished(1);
    WriteAll(Saves(), "garbage\n");
    bool blocked = true;
    // Fails every attempt to move a file aside, the one during loading and those during later
    // saves.
    Game game = Start([&](IoStep s, const std::string&) { return blocked && s == IoStep::MoveAside ? EACCES : 0; });
    ExpectNewGame(game.State());
    SaveAndWait(game);
    SaveAndWait(game);
    EXPECT_EQ(ReadAll(Saves()), "garbage\n");
    // Both saves must fail. As long as the damaged file cannot be moved, writing over it would
    // destroy the only copy.
    EXPECT_EQ(game.Storage().FailedWriteCount(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot move aside"));
}

// --- Failing writes --------------------------------------------------------

struct WriteFault {
    const char* name;
    IoStep step;
    int error;
};

class SavePipelineWriteFaultTest : public SavePipelineTest, public ::testing::WithParamInterface<WriteFault> {};

// Runs one game through a failing save and then a good one. The failure must leave the old file
// byte for byte and log the system's error text without the pass phrase, and it must not block the
// save that follows.
TEST_P(SavePipelineWriteFaultTest, KeepsTheOldFileLogsWhyAndTheNextSaveSucceeds) {
    const WriteFault& c = GetParam();
    test::LogCapture log;
    PrefsHelper::SaveTutorPhaseFinished(1);
    WriteSave(*test::PlayedGame());
    const std::string old = ReadAll(Saves());
    // Captured by reference, so the fault can be switched off later without starting the game
    // again. It is declared before the game that uses it.
    bool failing = true;
    Game game = Start([&](IoStep s, const std::string&) { return failing && s == c.step ? c.error : 0; });
    // Changes the cash, so the new document differs from the old file and a partial write could
    // not pass unnoticed.
    game.State().playerMoney.SetValue(LargeNumber(1.0));
    SaveAndWait(game);
    EXPECT_EQ(ReadAll(Saves()), old);
    EXPECT_EQ(game.Storage().FailedWriteCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::strerror(c.error)));
    EXPECT_FALSE(log.AnyContains(test::kTestPassPhrase));

    failing = false;
    game.State().playerMoney.SetValue(LargeNumber(2.0));
    SaveAndWait(game);
    EXPECT_EQ(DocumentIn(Saves()), SaveDocument::Write(game.State()));
    // The backup is the file from before the failure, so the failed attempt neither used up the
    // rotation nor left a broken file in it.
    EXPECT_EQ(ReadAll(Backup()), old);
}

// Covers creating the temporary file, writing it, syncing it and renaming it. The save itself is
// replaced only by the rename, so a fault at any of these steps must leave it whole.
INSTANTIATE_TEST_SUITE_P(Faults, SavePipelineWriteFaultTest,
                         ::testing::Values(WriteFault{"DiskFull", IoStep::Write, ENOSPC},
                                           WriteFault{"ReadOnlyFolder", IoStep::CreateTemp, EACCES},
                                           WriteFault{"SyncFails", IoStep::SyncFile, EIO},
                                           WriteFault{"RenameFails", IoStep::Rename, EROFS}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SavePipelineTest, QuickSavesNeverInterleaveAndTheNewestWins) {
    PrefsHelper::SaveTutorPhaseFinished(1);
    Game game = Start();
    // Asks for twenty saves without running a frame in between, so requests pile up faster than
    // the storage can write them.
    for (int i = 1; i <= 20; ++i) {
        game.State().playerMoney.SetValue(LargeNumber(static_cast<double>(i)));
        game.data->SaveCurrentData();
    }
    ASSERT_TRUE(Frames([&] { return !game.Storage().IsBusy(); }));
    // The state now holds 20, the last value set. Merging may drop saves in the middle but not the
    // newest one.
    EXPECT_EQ(DocumentIn(Saves()), SaveDocument::Write(game.State()));
    // Fewer than twenty writes proves that at least one waiting save was replaced by a later one.
    // The exact number depends on the worker's timing and is left open.
    EXPECT_LT(game.Storage().SucceededWriteCount(), 20) << "waiting saves were merged";
    EXPECT_EQ(game.Storage().FailedWriteCount(), 0);
}

}  // namespace
}  // namespace rf
