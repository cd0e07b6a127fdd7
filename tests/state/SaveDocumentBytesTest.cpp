/*
 * Builds ten fixed games and checks that SaveDocument::Write turns each into the very bytes
 * recorded under its name in a text file. Cases pairs each name with a function that makes the
 * game afresh: an empty state, a completed new game, LateFactory, Extremes, and six RandomGame
 * seeds fed by Dice. The snapshot tests reuse these games to show that a SaveSnapshot is a full
 * copy, both when it is taken repeatedly and when the game changes or is destroyed afterwards. The
 * last test follows such copies through the save queue to the encrypted files on disk. A change to
 * how a game is built breaks its recorded line just as a change to the writer does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SavePipelineTestSupport.h"
#include "engine/ThreadedTask.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/SpecialRoll.h"
#include "state/SpecialRollEffect.h"

namespace rf {
namespace {

// The documents of the games below, as the save files written so far hold
// them (one "name document" a line). A save written today must be the same
// to the byte: players' files, the backups and every tool read them.
const char* const kRecorded = RF_SOURCE_DIR "/tests/state/SaveDocumentBytes.txt";

std::map<std::string, std::string> Recorded() {
    // A file that cannot be opened makes the first getline fail, so the result is an empty map;
    // the first test asserts against that before it looks up a name.
    std::map<std::string, std::string> documents;
    // Binary mode keeps the bytes as they stand, with no newline translation, which a comparison
    // to the byte needs.
    std::ifstream in(kRecorded, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space separates, since documents hold spaces of their own in their texts:
        // "new-game {...}" gives the key "new-game" and everything after that space as the
        // document. A line without a space is skipped, and a repeated name keeps the last line.
        const auto space = line.find(' ');
        if (space != std::string::npos) documents[line.substr(0, space)] = line.substr(space + 1);
    }
    return documents;
}

// Numbers and texts of every awkward kind, from a fixed seed: raw bit
// patterns, thirds, denormals, signed zeros, the ends of each range, texts
// with quotes, control characters, accents and broken UTF-8.
class Dice {
public:
    // The seed fixes the engine's sequence, and each draw uses it up a little. Adding, removing or
    // reordering a draw anywhere shifts the values that follow, so the recorded random documents
    // would no longer match.
    explicit Dice(uint64_t seed) : _rng(seed) {}

    uint64_t Bits() { return _rng(); }
    bool Bool() { return (_rng() & 1) != 0; }
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero. The plain remainder is
    // used because the standard leaves the results of std::uniform_int_distribution to each
    // library.
    int Below(int n) { return static_cast<int>(_rng() % static_cast<uint64_t>(n)); }

    int32_t Int() {
        switch (Below(5)) {
            case 0:
                return Below(100);
            case 1:
                // Keeps the low 32 bits of the draw, so any int32_t can come up, negative ones
                // included.
                return static_cast<int32_t>(static_cast<uint32_t>(_rng()));
            case 2:
                return std::numeric_limits<int32_t>::max();
            case 3:
                return std::numeric_limits<int32_t>::min();
            default:
                // Zero down to -999.
                return -Below(1000);
        }
    }

    int64_t Long() {
        switch (Below(4)) {
            case 0:
                return Below(100000);
            case 1:
                return static_cast<int64_t>(_rng());
            case 2:
                return Bool() ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
            default:
                // Values from 1'700'000'000 to 1'700'999'999, the size of present-day Unix times
                // in seconds.
                return 1'700'000'000 + Below(1'000'000);
        }
    }

    double Double() {
        switch (Below(9)) {
            case 0:
                return 0.0;
            case 1:
                return -0.0;
            case 2:
                // Sevenths mostly have no finite binary form, so they need the full run of digits
                // when written.
                return static_cast<double>(Below(1000)) / 7.0;
            case 3:
                // From 1.0 up to 999.999: the largest draw, 998'999, gives 1 + 998.999.
                return 1.0 + static_cast<double>(Below(999'000)) / 1000.0;
            case 4:
                // Multiples 0 to 999 of the smallest denormal; a draw of 0 gives plain zero.
                return std::numeric_limits<double>::denorm_min() * Below(1000);
            case 5:
                // For a floating type min() is the smallest positive normal number, so the second
                // choice is a tiny negative value and not the far end of the range.
                return Bool() ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::min();
            case 6:
                return 999.9999999999999;
            // Takes two of the nine draws. The 64 random bits are copied into the double
            // unchanged; infinities and NaN are replaced by 1e300, so Dice yields only finite
            // numbers and Extremes alone covers the others.
            default: {
                double d = 0.0;
                const uint64_t bits = _rng();
                std::memcpy(&d, &bits, sizeof d);
                return std::isfinite(d) ? d : 1e300;
            }
        }
    }

    float Float() {
        switch (Below(7)) {
            case 0:
                return 0.0f;
            case 1:
                return -0.0f;
            case 2:
                return static_cast<float>(Below(1000)) / 3.0f;
            case 3:
                return std::numeric_limits<float>::denorm_min() * static_cast<float>(Below(100));
            case 4:
                // Here lowest() is the most negative finite float, so both ends of the range come
                // up.
                return Bool() ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
            default: {
                float f = 0.0f;
                const auto bits = static_cast<uint32_t>(_rng());
                std::memcpy(&f, &bits, sizeof f);
                return std::isfinite(f) ? f : 86399.9f;
            }
        }
    }

    LargeNumber Amount() {
        if (Below(4) == 0) return LargeNumber(Double(), Below(20));  // normalised, as the game keeps them
        // Three amounts in four pair a coefficient and a magnitude drawn independently, so
        // combinations such as a denormal with magnitude 2147483647 are written too.
        return LargeNumber::Raw(Double(), Int());
    }

    std::string Text() {
        // Some pieces are cut-off UTF-8 sequences. Joining can complete them by chance: "\xE2\x9C"
        // followed by "\x80" is a valid three-byte character. The pieces are C strings, so none
        // can hold a NUL; the gameKey in Extremes covers that.
        static const char* const kPieces[] = {
            "a",    "Z",    "9",        " ",    "\"",   "\\",   "/",        "\n",           "\t",
            "\r",   "\b",   "\f",       "\x01", "\x1f", "\x7f", "\xC3\xA9", "\xE2\x9C\x93", "\xF0\x9F\x9A\x80",
            "\xFF", "\xC3", "\xE2\x9C", "\x80"};
        std::string s;
        const int n = Below(12);
        // The number of pieces goes into the draw, so adding a piece to the table changes the
        // texts that the seeds produce.
        for (int i = 0; i < n; ++i) s += kPieces[Below(static_cast<int>(std::size(kPieces)))];
        return s;
    }

private:
    std::mt19937_64 _rng;
};

void FillPorter(Dice& d, PorterState& p) {
    p.porterMoney.SetValue(d.Amount());
    p.porterLevel = d.Int();
    p.isDeliveryMan = d.Bool();
    p.progressDistance.SetValue(d.Float());
    // The amount is drawn only when the one-in-three test succeeds, so the number of draws varies
    // from porter to porter. Drawing it up front would give other games for the same seeds.
    p.zeroLN = d.Below(3) == 0 ? d.Amount() : LargeNumber{};
    p.is_auto = d.Bool();
    p.startTimeDelay = d.Float();
    p.id = d.Int();
    p.simulatedTime.SetValue(d.Float());
    p.offlineCapacitor = d.Amount();
}

// A game with every persisted field drawn from the dice; records are
// sometimes absent and lists of every length up to a late factory's.
std::unique_ptr<GameState> RandomGame(uint64_t seed) {
    // The statements below draw in a fixed order, and that order is part of the recorded
    // documents; a new field changes the values drawn after it.
    Dice d(seed);
    auto g = std::make_unique<GameState>();
    g->gameKey = d.Text();
    g->playerMoney.SetValue(d.Amount());
    g->buildRocketProgress.SetValue(d.Amount());
    if (d.Below(5) != 0) {
        g->porterState = std::make_unique<PorterState>();
        FillPorter(d, *g->porterState);
    }
    if (d.Below(6) != 0) {
        // The list is created before its length is drawn (0 to 31), so an existing empty list
        // occurs as well as a missing one.
        g->catwalkStates.emplace();
        const int lines = d.Below(32);
        for (int i = 0; i < lines; ++i) {
            auto c = std::make_unique<CatwalkState>();
            c->catwalkMoney.SetValue(d.Amount());
            c->upgradeLevel = d.Int();
            c->levelCount = d.Int();
            c->started_at = d.Int();
            c->is_auto = d.Bool();
            // About half the lines carry their index as id, the rest any number, so ids may repeat
            // or disagree with the position.
            c->id = d.Bool() ? i : d.Int();
            c->is_active = d.Bool();
            c->prestige = d.Amount();
            c->lastSaveTime = d.Int();
            c->zeroLN = d.Below(4) == 0 ? d.Amount() : LargeNumber{};
            g->catwalkStates->push_back(std::move(c));
        }
    }
    if (d.Below(6) != 0) {
        g->deliveryManStates.emplace();
        const int men = d.Below(13);
        for (int i = 0; i < men; ++i) {
            auto p = std::make_unique<PorterState>();
            FillPorter(d, *p);
            g->deliveryManStates->push_back(std::move(p));
        }
    }
    if (d.Below(5) != 0) {
        g->DeliveryState = std::make_unique<DeliveryState>();
        g->DeliveryState->warehousMoney.SetValue(d.Amount());
        g->DeliveryState->zeroLN = d.Below(3) == 0 ? d.Amount() : LargeNumber{};
    }
    g->file_updated_time = d.Int();
    const int boosters = d.Below(9);
    for (int i = 0; i < boosters; ++i) {
        auto b = std::make_unique<FiniteBooster>();
        b->id = d.Int();
        b->coof = d.Float();
        b->startTime = d.Long();
        b->duration = d.Long();
        b->cost = d.Int();
        b->count = d.Int();
        b->description = d.Text();
        b->timeLeft.SetValue(d.Long());
        g->finiteBoosters.push_back(std::move(b));
    }
    g->zeroLN = d.Below(3) == 0 ? d.Amount() : LargeNumber{};
    if (d.Below(5) != 0) {
        g->questState = std::make_unique<QuestState>();
        g->questState->targetAmount = d.Int();
        g->questState->currentAmount = d.Int();
        g->questState->isLnTarget = d.Bool();
        g->questState->lnTargetAmount = d.Amount();
        g->questState->lnCurrentAmount = d.Amount();
        // Half the draws lie in 0 to 19; the others are arbitrary integers cast to the enum, which
        // reach the document as plain numbers.
        g->questState->questType = static_cast<QuestType>(d.Bool() ? d.Below(20) : d.Int());
    }
    g->lineUpgradeCounter = d.Int();
    g->liftUpgradeCounter = d.Int();
    g->shopUpgradeCounter = d.Int();
    g->rocketStageCount = d.Int();
    return g;
}

// A late factory as the game keeps it: 31 lines, most on managers, a dozen
// delivery men, an ads booster and bought ones running, a special roll on
// offer and its effect in force (neither of which is saved), big amounts.
std::unique_ptr<GameState> LateFactory() {
    auto g = std::make_unique<GameState>();
    // Has to come first: the code below dereferences the lines, the porter and the DeliveryState
    // of a GameState that was created empty.
    SaveManager::CompleteState(*g);
    g->gameKey = "main";
    g->playerMoney.SetValue(LargeNumber(123.456789012345, 12));
    g->buildRocketProgress.SetValue(LargeNumber(7.25, 11));
    for (auto& c : *g->catwalkStates) {
        c->is_active = c->id < 30;
        // Ids 4, 9, 14, 19, 24 and 29 stay without is_auto.
        c->is_auto = c->id % 5 != 4;
        c->levelCount = 200 + 37 * c->id;
        c->upgradeLevel = c->id * 3;
        c->started_at = 1'700'000'000 + 11 * c->id;
        // The coefficient uses floating division and the magnitude integer division: id 7 gives 1
        // + 7 / 3.0 = 3.33... with magnitude 2. The prestige below gets 0.8 with magnitude 1 for
        // the same line.
        c->catwalkMoney.SetValue(LargeNumber(1.0 + c->id / 3.0, c->id / 3));
        c->prestige = LargeNumber(0.1 * (c->id + 1), c->id / 4);
        c->lastSaveTime = 1'700'086'400;
    }
    g->porterState->porterLevel = 1500;
    g->porterState->is_auto = true;
    g->porterState->porterMoney.SetValue(LargeNumber(42.4242, 9));
    g->porterState->progressDistance.SetValue(0.618034f);
    g->porterState->simulatedTime.SetValue(12.75f);
    g->porterState->offlineCapacitor = LargeNumber(3.3, 10);
    g->porterState->startTimeDelay = 0.1f;
    for (int i = 0; i < 11; ++i) g->CreateNewDeliveryManState();
    for (auto& m : *g->deliveryManStates) {
        m->porterLevel = 900;
        m->is_auto = true;
        m->porterMoney.SetValue(LargeNumber(0.5 + m->id, 8));
        // Twelfths keep the distance below 1 for ids up to 11: id 11 gives about 0.917.
        m->progressDistance.SetValue(static_cast<float>(m->id) / 12.0f);
    }
    g->DeliveryState->warehousMoney.SetValue(LargeNumber(987.654321, 10));
    g->file_updated_time = 1'700'086'400;
    const struct {
        int32_t id;
        float coof;
        int64_t duration;
        int32_t cost;
        const char* description;
    } boosters[] = {{-2, 2.0f, 43200, 0, "ads"}, {1, 1.5f, 3600, 50, "x1.5 for an hour"}, {2, 3.0f, 900, 120, ""}};
    for (const auto& b : boosters) {
        auto booster = std::make_unique<FiniteBooster>();
        booster->id = b.id;
        booster->coof = b.coof;
        booster->startTime = 1'700'080'000;
        booster->duration = b.duration;
        booster->cost = b.cost;
        booster->count = 1;
        booster->description = b.description;
        // Asks for the time left at a fixed instant, the same as file_updated_time and 6400 after
        // startTime, and not at the current time, which would make the document differ from run to
        // run.
        booster->timeLeft.SetValue(booster->TimeBeforeFinish(1'700'086'400));
        g->finiteBoosters.push_back(std::move(booster));
    }
    g->questState = std::make_unique<QuestState>();
    g->questState->questType = QuestType::build_rocket_stage_4;
    g->questState->isLnTarget = true;
    g->questState->lnTargetAmount = LargeNumber(5.0, 12);
    g->questState->lnCurrentAmount = LargeNumber(4.99999, 12);
    g->lineUpgradeCounter = 50;
    g->liftUpgradeCounter = 12;
    g->shopUpgradeCounter = 3;
    g->rocketStageCount = 3;
    // From here down the fields are ones the document has no key for. They are set so that a
    // writer that began to save one of them would no longer match the recorded line.
    g->adsBoosterTimeLeft.SetValue(40000);
    g->adsCounter = 2;
    g->SpecialRoll = std::make_unique<SpecialRoll>();
    g->SpecialRoll->type = SpecialRollType::golden;
    g->SpecialRoll->goldAmount = LargeNumber(9.0, 11);
    g->SpecialRollEffect = std::make_unique<SpecialRollEffect>();
    g->SpecialRollEffect->type = SpecialRollType::blue;
    g->SpecialRollEffect->coof = 5.0f;
    return g;
}

// The ends of every range, and numbers JSON cannot hold (written as zero).
std::unique_ptr<GameState> Extremes() {
    auto g = std::make_unique<GameState>();
    // The explicit length of 8 carries the text past its embedded NUL; without it the string would
    // end at "nul". The bytes 0xFF and 0xFE never occur in valid UTF-8.
    g->gameKey = std::string("nul\0byte", 8) + "\x7f\xff\xfe";
    g->playerMoney.SetValue(LargeNumber::Raw(std::numeric_limits<double>::quiet_NaN(), 7));
    g->buildRocketProgress.SetValue(LargeNumber::Raw(-std::numeric_limits<double>::infinity(), -1));
    g->porterState = std::make_unique<PorterState>();
    g->porterState->porterMoney.SetValue(LargeNumber::Raw(std::numeric_limits<double>::max(), 2147483647));
    g->porterState->porterLevel = std::numeric_limits<int32_t>::min();
    g->porterState->progressDistance.SetValue(std::numeric_limits<float>::quiet_NaN());
    g->porterState->startTimeDelay = std::numeric_limits<float>::infinity();
    g->porterState->simulatedTime.SetValue(std::numeric_limits<float>::denorm_min());
    // INT32_MIN is spelled as a subtraction because the literal 2147483648 does not fit an int.
    g->porterState->offlineCapacitor = LargeNumber::Raw(std::numeric_limits<double>::denorm_min(), -2147483647 - 1);
    g->catwalkStates.emplace();
    auto line = std::make_unique<CatwalkState>();
    line->catwalkMoney.SetValue(LargeNumber::Raw(-0.0, 0));
    // 1e15 and the 1e16 below lie on either side of 2^53 (9007199254740992), beyond which a double
    // can no longer hold every integer.
    line->prestige = LargeNumber::Raw(1e15, 1);
    line->zeroLN = LargeNumber::Raw(1e16, 0);
    line->started_at = std::numeric_limits<int32_t>::max();
    line->lastSaveTime = std::numeric_limits<int32_t>::min();
    g->catwalkStates->push_back(std::move(line));
    auto booster = std::make_unique<FiniteBooster>();
    booster->coof = -0.0f;
    booster->startTime = std::numeric_limits<int64_t>::min();
    booster->duration = std::numeric_limits<int64_t>::max();
    booster->timeLeft.SetValue(std::numeric_limits<int64_t>::min());
    // The last six characters are a backslash and "u0000" as ordinary text. The writer must escape
    // the backslash, or a reader would see a NUL.
    booster->description = "\xE2\x82\xAC 1e-5 0.1 \\u0000";
    g->finiteBoosters.push_back(std::move(booster));
    // The sum is 0.30000000000000004 and not 0.3, so it takes all 17 significant digits to write
    // it.
    g->zeroLN = LargeNumber::Raw(0.1 + 0.2, 0);
    g->questState = std::make_unique<QuestState>();
    g->questState->lnTargetAmount = LargeNumber::Raw(1e-5, 3);
    // Too large for a double to hold exactly: the nearest value is 123456789012345680.
    g->questState->lnCurrentAmount = LargeNumber::Raw(123456789012345678.0, 1);
    g->questState->questType = static_cast<QuestType>(-7);
    return g;
}

// A named game. The name is the key into the recorded file and must hold no space, because
// Recorded splits each line at the first one. Each call of make builds a new game, so no test sees
// changes made by another.
struct DocumentCase {
    std::string name;
    std::function<std::unique_ptr<GameState>()> make;
};

std::vector<DocumentCase> Cases() {
    std::vector<DocumentCase> cases = {
        {"absent-records", [] { return std::make_unique<GameState>(); }},
        {"new-game",
         [] {
             auto g = std::make_unique<GameState>();
             SaveManager::CompleteState(*g);
             return g;
         }},
        {"late-factory", LateFactory},
        {"extremes", Extremes},
    };
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        // The seed is captured by value, since the function runs long after the loop variable is
        // gone.
        cases.push_back({"random-" + std::to_string(seed), [seed] { return RandomGame(seed); }});
    }
    return cases;
}

TEST(SaveDocumentBytes, EveryGameIsWrittenAsTheRecordedDocument) {
    const auto recorded = Recorded();
    ASSERT_FALSE(recorded.empty()) << "cannot read " << kRecorded;
    for (const DocumentCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto it = recorded.find(c.name);
        // Ends the whole test at the first name without a record, because the iterator is
        // dereferenced below; a differing document, by contrast, is only noted and the next case
        // runs.
        ASSERT_NE(it, recorded.end()) << "no recorded document";
        const std::string written = SaveDocument::Write(*c.make());
        const std::string& expected = it->second;
        if (written == expected) continue;
        // Finds the first differing byte, so that a failure shows a short window instead of two
        // whole documents. If one text is the start of the other, the search stops at the shorter
        // length.
        std::size_t at = 0;
        while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
        // Starts up to 40 bytes before the difference: a mismatch at byte 100 shows bytes 60 to
        // 159. The test for at < 40 keeps the unsigned subtraction from wrapping.
        const std::size_t from = at < 40 ? 0 : at - 40;
        ADD_FAILURE() << "the document differs from byte " << at << "\n  written:  " << written.substr(from, 100)
                      << "\n  recorded: " << expected.substr(from, 100);
    }
}

// One snapshot taken again and again, as the save manager reuses it: games
// larger and smaller than the last, so stale lines, delivery men, boosters
// or texts of an earlier game would show.
TEST(SaveSnapshot, TakenAgainItWritesOnlyTheNewGame) {
    const auto recorded = Recorded();
    std::vector<DocumentCase> cases = Cases();
    // A separate reversed copy is needed, as a vector may not insert a range of its own elements
    // into itself. The ten cases run forwards and then backwards, so each neighbouring pair is
    // taken in both orders and random-6 twice in a row.
    const std::vector<DocumentCase> backwards(cases.rbegin(), cases.rend());
    cases.insert(cases.end(), backwards.begin(), backwards.end());
    SaveSnapshot snapshot;
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The game is a temporary that dies at the end of this statement, so the Write below can
        // draw only on what the snapshot itself owns.
        snapshot.Take(*c.make());
        EXPECT_TRUE(SaveDocument::Write(snapshot) == recorded.at(c.name));
    }
}

// The worker writes from the copy while the game plays on: what happens to
// the game after the copy (or the game going away) is not in the document.
TEST(SaveSnapshot, ItIsACopyOfTheGameAsItWas) {
    auto game = LateFactory();
    const SaveSnapshot snapshot = SaveSnapshot::Of(*game);
    game->playerMoney.SetValue(LargeNumber(1.0, 90));
    (*game->catwalkStates)[3]->levelCount = 1;
    // The edits touch a line, the length of a list, a text and a whole record, so a snapshot that
    // still shared one of these with the game would give a different document.
    game->deliveryManStates->pop_back();
    game->finiteBoosters[1]->description = "changed after the copy";
    game->questState.reset();
    game.reset();
    EXPECT_TRUE(SaveDocument::Write(snapshot) == Recorded().at("late-factory"));
}

// Saves that come faster than the worker writes: one being written, one
// queued behind it, and a third that supersedes the queued one. Each write
// has its own copy: the first save's game is kept as the backup and the
// file holds the third's, neither mixed with another.
TEST(SaveSnapshot, SavesQueuedBehindARunningWriteKeepTheirOwnCopy) {
    // Declared before the manager so that the folder outlives it and the queued writes still have
    // somewhere to go.
    test::TempFolder folder;
    // Without threads a write runs when the storage is next polled, so the
    // three saves meet in the queue.
    ThreadedTask::SetThreadsAvailable(false);
    {
        SaveManager saves(std::make_unique<LocalSaveController>(test::kTestPassPhrase, folder.Path()));
        auto game = LateFactory();
        saves.SaveLocaly(*game, {});
        // Taken after the save call and before the next change, so it shows the game the first
        // save has to preserve.
        const std::string first = SaveDocument::Write(*game);
        game->playerMoney.SetValue(LargeNumber(2.0, 20));
        saves.SaveLocaly(*game, {});
        game->playerMoney.SetValue(LargeNumber(3.0, 30));
        (*game->catwalkStates)[0]->levelCount = 999;
        saves.SaveLocaly(*game, {});
        const std::string third = SaveDocument::Write(*game);
        // The game is destroyed before the queue runs, so the writes cannot fall back on the live
        // object.
        game.reset();
        saves.Controller().Storage().Flush();
        // Three saves but two writes: the third takes the place of the second, whose playerMoney
        // of 2.0 with magnitude 20 reaches no file.
        EXPECT_EQ(saves.Controller().Storage().SucceededWriteCount(), 2);

        const auto document = [](const std::string& path) {
            std::string text = test::ReadAll(path);
            // The last byte of the file is not part of the encoded text and must go before
            // decryption. The check is there because pop_back on an empty string is undefined.
            if (!text.empty()) text.pop_back();
            return StringCipher::Decrypt(text, test::kTestPassPhrase).text;
        };
        EXPECT_TRUE(document(folder / "saves.bak") == first);
        EXPECT_TRUE(document(folder / "saves") == third);
    }
    // The switch is static and would stay off for later tests in the same process. The checks
    // above are EXPECTs, which do not return early, so a failed one still lets this line run.
    ThreadedTask::SetThreadsAvailable(true);
}

}  // namespace
}  // namespace rf
