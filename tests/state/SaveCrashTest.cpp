#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "state/SavePipelineTestSupport.h"

namespace rf {
namespace {

// The document of save number k: every save differs from the one before.
std::string DocumentNumber(int k) {
    auto g = test::PlayedGame(1.0 + k % 900, k / 900);
    g->gameKey = "save-" + std::to_string(k);
    (*g->catwalkStates)[3]->levelCount = k;
    return SaveDocument::Write(*g);
}

// Which save number a file holds, or -1 when it holds none of them whole.
int SaveNumberIn(const std::string& path) {
    std::string text = test::ReadAll(path);
    if (text.empty() || text.back() != '\n') return -1;
    text.pop_back();
    const auto plain = StringCipher::Decrypt(text, test::kTestPassPhrase);
    if (!plain.ok) return -1;
    const LoadResult r = SaveDocument::Read(plain.text);
    if (!r.Ok() || r.state->gameKey.rfind("save-", 0) != 0) return -1;
    const int k = std::stoi(r.state->gameKey.substr(5));
    return plain.text == DocumentNumber(k) ? k : -1;
}

// The child saves one numbered document after another through the real
// storage helper, as fast as it can, until it is killed.
[[noreturn]] void SaveForever(const std::string& folder, int first) {
    LocalStorageHelper storage;
    const std::string saves = folder + "/saves";
    for (int k = first;; ++k) {
        storage.WriteString(saves, StringCipher::Encrypt(DocumentNumber(k), test::kTestPassPhrase), nullptr,
                            saves + ".bak");
        while (storage.IsBusy()) storage.Update();
    }
}

TEST(SaveCrashTest, AKilledSaveLeavesTheOldFileOrTheNewNeverAMix) {
    test::TempFolder dir;
    const std::string saves = dir / "saves";
    const std::string bak = dir / "saves.bak";
    std::mt19937 random(20240611u);
    // Kills land anywhere within the first maxDelay of a saver's life; a
    // slow machine (or a sanitizer) gets longer until saves get through.
    int maxDelay = 15000;

    int last = 0;  // highest save number seen on disk so far
    std::set<int> seen;
    constexpr int kKills = 80;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(dir.Path(), last + 1);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxDelay)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped on its own";

        if (!test::FileExists(saves)) {
            ASSERT_EQ(last, 0) << "round " << round << ": the save file vanished";
            if (maxDelay < 2'000'000) maxDelay *= 2;
            continue;
        }
        const int now = SaveNumberIn(saves);
        ASSERT_GE(now, last) << "round " << round << ": 'saves' holds no whole save (or an older one)";
        if (test::FileExists(bak)) {
            const int previous = SaveNumberIn(bak);
            ASSERT_GE(previous, 1) << "round " << round << ": 'saves.bak' holds no whole save";
            // Equal when the kill fell between keeping the backup and the rename.
            ASSERT_LE(previous, now) << "round " << round;
        }
        if (now == last && maxDelay < 2'000'000) maxDelay *= 2;
        last = now;
        seen.insert(now);
    }
    // The kills must have landed between many different saves for the test
    // to mean anything.
    EXPECT_GT(seen.size(), static_cast<std::size_t>(kKills / 4));
}

}  // namespace
}  // namespace rf
