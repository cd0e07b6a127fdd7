#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "state/SavePipelineTestSupport.h"

namespace rf {
namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The envelope is Base64(salt[32] | iv[32] | ciphertext): the IV's bits 256
// to 511 lie in characters 42 to 85. A changed IV character flips bits of the
// first plaintext block ({"gameKey":"","playerMoney":{"va) and nothing else,
// so the cipher itself cannot notice; the document must.
constexpr std::size_t kFirstIvChar = 256 / 6;
constexpr std::size_t kLastIvChar = 511 / 6;

void RemoveAllBut(const std::filesystem::path& dir, const std::string& keep) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != keep) std::filesystem::remove_all(e.path());
}

TEST(SaveDamageDetection, EveryChangedIvCharacterIsCaughtAndTheBackupLoads) {
    test::SavePipelineFixture f;
    const auto played = test::PlayedGame();
    const std::string good = test::SaveText(*played);

    // The game as a clean load of the good file gives it.
    f.WriteSave(*played);
    std::string expected;
    {
        auto game = f.Start();
        ASSERT_EQ(game.manager->Controller().LastLoad().origin, SaveLoadReport::Origin::SaveFile);
        expected = SaveDocument::Write(game.State());
    }

    int changes = 0;
    int silentLoads = 0;
    for (std::size_t at = kFirstIvChar; at <= kLastIvChar; ++at) {
        // 18 replacements per character, spread over the alphabet. Each is
        // judged as the load judges a file; the first of each character also
        // goes the whole way, from the files to the game taken from saves.bak.
        for (std::size_t k = 0; k < 18; ++k) {
            const char replacement = kBase64[(kBase64.find(good[at]) + 1 + k * 3) % kBase64.size()];
            std::string damaged = good;
            damaged[at] = replacement;
            ++changes;
            const DecodedSave decoded =
                LocalSaveController::Decode(damaged, test::kTestPassPhrase, 1'700'000'000, &f.settings[0]);
            if (decoded.status != DecodedSave::Status::Damaged) {
                ++silentLoads;
                ADD_FAILURE() << "character " << at << " changed to '" << replacement << "' loaded";
                continue;
            }
            if (k > 0) continue;

            RemoveAllBut(f.dir.Path(), "");
            test::WriteAll(f.Saves(), damaged + "\n");
            f.WriteBackup(*played);
            auto game = f.Start();
            const SaveLoadReport& report = game.manager->Controller().LastLoad();
            EXPECT_TRUE(report.damaged) << at;
            EXPECT_EQ(report.origin, SaveLoadReport::Origin::Backup) << at;
            EXPECT_EQ(SaveDocument::Write(game.State()), expected) << at;
        }
    }
    EXPECT_EQ(changes, 44 * 18);
    EXPECT_EQ(silentLoads, 0);
}

// A key the game writes that is gone (here damaged into another name) makes
// the document damaged, whatever record it belongs to.
TEST(SaveDamageDetection, ADocumentLackingAKeyIsDamagedAndNamesIt) {
    const auto played = test::PlayedGame();
    const std::string doc = SaveDocument::Write(*played);
    ASSERT_TRUE(LocalSaveController::DecodeDocument(doc, 1'700'000'000).status == DecodedSave::Status::Ok);
    struct Case {
        const char* key;
        const char* renamed;
        const char* path;
    };
    for (const Case& c : {Case{"\"playerMoney\"", "\"pAayerMoney\"", "playerMoney"},
                          Case{"{\"value\"", "{\"vAlue\"", "playerMoney.value"},
                          Case{"\"levelCount\"", "\"levelCouns\"", "catwalkStates[0].levelCount"},
                          Case{"\"magnitude\"", "\"magnitudE\"", "playerMoney.value.magnitude"},
                          Case{"\"questState\"", "\"questStatf\"", "questState"}}) {
        std::string spoiled = doc;
        spoiled.replace(spoiled.find(c.key), std::string_view(c.key).size(), c.renamed);
        const DecodedSave decoded = LocalSaveController::DecodeDocument(spoiled, 1'700'000'000);
        EXPECT_EQ(decoded.status, DecodedSave::Status::Damaged) << c.renamed;
        EXPECT_NE(decoded.error.find(std::string("\"") + c.path + "\""), std::string::npos) << decoded.error;
    }
}

}  // namespace
}  // namespace rf
