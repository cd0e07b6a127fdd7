#include "platform/sync/SecretStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "FakeSync.h"
#include "control/sync/SyncService.h"
#include "platform/TempDir.h"

namespace rf {
namespace {

TEST(SecretStoreTest, WithoutASecretServiceTheFileIsThePlayersAloneAndHoldsOneAccount) {
    test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "sync-password";
    SecretStore store(file.string());
    store.UseFileOnly();
    EXPECT_EQ(store.Load("ann https://cloud.example.org/dav/"), "");
    ASSERT_EQ(store.Store("ann https://cloud.example.org/dav/", "s3cret app pass"), "");
    EXPECT_EQ(store.Load("ann https://cloud.example.org/dav/"), "s3cret app pass");
    EXPECT_EQ(store.Load("bob https://cloud.example.org/dav/"), "") << "another account's password is not handed out";
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(store.Where().find(file.string()), std::string::npos);
}

// Keeps passwords in memory, as a session's secret service would.
class MemorySecrets final : public ISecretStore {
public:
    std::map<std::string, std::string> kept;
    std::string Load(const std::string& account) override { return kept.count(account) ? kept[account] : ""; }
    std::string Store(const std::string& account, const std::string& secret) override {
        kept[account] = secret;
        return {};
    }
    std::string Where() const override { return "memory"; }
};

TEST(SecretStoreTest, TheNextRunFindsThePasswordAndAnotherFolderAsksForItsOwn) {
    test::TempDir dir;
    const std::string record = (dir.Path() / "sync.json").string();
    MemorySecrets secrets;
    test::FakeDav dav;
    test::FakeProgress progress;
    {
        SyncService first(dav, progress, record, "desk", &secrets);
        ASSERT_EQ(first.Configure("https://cloud.example.org/dav", "ann", "app-pass", true), "");
        first.FlushFiles();
    }
    ASSERT_EQ(secrets.kept.size(), 1u);
    SyncService again(dav, progress, record, "desk", &secrets);
    EXPECT_TRUE(again.HasPassword());
    EXPECT_EQ(dav.account.password, "app-pass");
    // The same folder and user keep it; another folder needs its own.
    EXPECT_EQ(again.Configure("https://cloud.example.org/dav", "ann", "", false), "");
    EXPECT_NE(again.Configure("https://other.example.org/dav", "ann", "", true), "");
    EXPECT_EQ(again.Record().folderUrl, "https://cloud.example.org/dav/") << "a refused change changes nothing";
}

}  // namespace
}  // namespace rf
