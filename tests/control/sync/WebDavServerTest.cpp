#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "FakeSync.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/sync/ApacheDav.h"
#include "control/sync/GameProgressSet.h"
#include "control/sync/SyncService.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/sync/CurlWebDavClient.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"

namespace rf {
namespace {

using test::ApacheDav;

const std::string kText(SyncService::kRemoteText);

std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().lexically_relative(folder).string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

// One server for the whole suite (it starts in a few tenths of a second);
// each test starts from an empty folder.
class WebDavServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (ApacheDav::Available()) server = new ApacheDav();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (server == nullptr) GTEST_SKIP() << "no Apache here (scripts/install-deps.sh installs it)";
        for (const auto& e : std::filesystem::directory_iterator(server->Folder())) std::filesystem::remove_all(e);
        GlobalConstant::ResetForTests();
        Log::SetSink([this](LogLevel, std::string_view message) { logged += std::string(message) + "\n"; });
    }
    void TearDown() override {
        GlobalConstant::ResetForTests();
        test::LogToStderr();
    }
    static ApacheDav* server;
    std::string logged;
};

ApacheDav* WebDavServerTest::server = nullptr;

// A device on the real client: its progress is a plain text (the rules on
// a fake one are tested elsewhere; here the server's answers count).
struct TextDevice {
    TextDevice(const std::filesystem::path& dir, const std::string& name, const std::string& folderUrl,
               const std::string& password)
        : service(dav, progress, (dir / (name + ".json")).string(), name) {
        EXPECT_EQ(service.Configure(folderUrl, ApacheDav::kUser, password, true), "");
    }
    void Settle() {
        for (int i = 0; i < 4000; ++i) {
            progress.Pump();
            service.Update(0.01);
            if (progress.backups.size() != reloads) {
                reloads = progress.backups.size();
                service.OnGameReady();
            }
            if (!service.Busy() && !dav.Busy()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "sync never finished";
    }
    void Start() {
        service.OnGameReady();
        Settle();
        for (int i = 0; i < 300; ++i) service.Update(0.01);
    }
    void Play(const std::string& text) {
        progress.text = text;
        service.OnLocalSaved();
    }
    std::size_t reloads = 0;
    test::FakeProgress progress;
    CurlWebDavClient dav;
    SyncService service;
};

TEST_F(WebDavServerTest, TheServersGuardsKeepTwoDevicesFromOverwritingEachOther) {
    test::TempDir dir;
    TextDevice desk(dir.Path(), "desk", server->FolderUrl(), ApacheDav::kPassword);
    desk.progress.text = "factory:100";
    desk.Start();
    ASSERT_EQ(desk.service.LastError(), "");
    EXPECT_EQ(server->Read(kText), "factory:100\n");
    EXPECT_NE(server->Read(std::string(SyncService::kRemoteIndex)).find("\"desk\""), std::string::npos);

    TextDevice phone(dir.Path(), "phone", server->FolderUrl(), ApacheDav::kPassword);
    phone.Start();
    EXPECT_EQ(phone.progress.text, "factory:100");

    // Both play; the phone pushes first, the desk's push is refused by the
    // server's ETag check and becomes the player's choice.
    phone.Play("factory:300");
    desk.Play("factory:180");
    phone.service.OnBackground();
    phone.Settle();
    EXPECT_EQ(server->Read(kText), "factory:300\n");
    desk.service.OnBackground();
    desk.Settle();
    ASSERT_TRUE(desk.service.Conflict()) << desk.service.StatusLine();
    EXPECT_EQ(desk.service.Conflict()->remote.device, "phone");
    EXPECT_EQ(desk.service.Conflict()->remote.cash, "300");
    EXPECT_EQ(desk.service.Conflict()->here.cash, "180");
    EXPECT_EQ(server->Read(kText), "factory:300\n");

    desk.service.KeepHere();
    desk.Settle();
    EXPECT_EQ(desk.service.LastError(), "");
    EXPECT_EQ(server->Read(kText), "factory:180\n");
    bool phoneKept = false;
    for (const auto& e : std::filesystem::directory_iterator(server->Folder() / "history"))
        phoneKept |= server->Read("history/" + e.path().filename().string()) == "factory:300\n";
    EXPECT_TRUE(phoneKept) << "the version not chosen stays on the server";
    for (const auto& e : std::filesystem::directory_iterator(server->Folder()))
        EXPECT_NE(e.path().extension(), ".tmp") << "no upload left behind";
}

TEST_F(WebDavServerTest, ACutConnectionAWrongPasswordAndADamagedTextChangeNothingAndSaySo) {
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case c :
         {Case{"cut", "No connection"}, Case{"password", "user name or app password"}, Case{"damaged", "refused"}}) {
        SCOPED_TRACE(c.name);
        for (const auto& e : std::filesystem::directory_iterator(server->Folder())) std::filesystem::remove_all(e);
        test::TempDir dir;
        {
            TextDevice first(dir.Path(), "first", server->FolderUrl(), ApacheDav::kPassword);
            first.progress.text = "factory:" + std::string(6000, '7');
            first.Start();
            ASSERT_EQ(first.service.LastError(), "");
        }
        std::unique_ptr<test::CuttingProxy> proxy;
        int port = 0;
        std::string password = ApacheDav::kPassword;
        if (std::string(c.name) == "cut") {
            proxy = std::make_unique<test::CuttingProxy>(server->Port(), 1000);
            port = proxy->Port();
        }
        if (std::string(c.name) == "password") password = "not-the-app-password";
        if (std::string(c.name) == "damaged") server->Plant(kText, "U2FsdGVkX1+damaged+text==\n");

        TextDevice desk(dir.Path(), "desk", server->FolderUrl(port), password);
        desk.progress.text = "factory:" + std::string(6000, '7');
        desk.Start();
        desk.Play("factory:" + std::string(6000, '8'));
        desk.service.FlushFiles();
        const auto localBefore = Snapshot(dir.Path());
        const auto remoteBefore = Snapshot(server->Folder());
        desk.service.OnBackground();
        desk.Settle();

        EXPECT_NE(desk.service.LastError().find(c.says), std::string::npos) << desk.service.LastError();
        EXPECT_NE(desk.service.StatusLine().find("Sync failed"), std::string::npos);
        EXPECT_EQ(desk.progress.text, "factory:" + std::string(6000, '8'));
        EXPECT_TRUE(desk.progress.backups.empty());
        EXPECT_EQ(Snapshot(dir.Path()), localBefore);
        auto remoteAfter = Snapshot(server->Folder());
        EXPECT_EQ(remoteAfter[kText], remoteBefore.at(kText));
        if (proxy) {
            EXPECT_TRUE(proxy->Cut());
            // The line works again (the proxy cuts once): the next sync sends it.
            desk.service.OnForeground();
            desk.Settle();
            EXPECT_EQ(desk.service.LastError(), "");
            EXPECT_EQ(server->Read(kText), desk.progress.text + "\n");
        }
    }
}

TEST_F(WebDavServerTest, TestConnectionTellsAWorkingFolderFromAWrongOne) {
    test::TempDir dir;
    struct Case {
        std::string url;
        std::string password;
        bool ok;
        const char* says;
    };
    const Case cases[] = {
        {server->FolderUrl(), ApacheDav::kPassword, true, "Connected"},
        {server->FolderUrl(), "wrong", false, "app password"},
        {"http://127.0.0.1:" + std::to_string(server->Port()) + "/nothing-here/", ApacheDav::kPassword, false,
         "not found"},
        {"http://127.0.0.1:" + std::to_string(test::FreePort()) + "/sync/", ApacheDav::kPassword, false,
         "No connection"},
    };
    for (const Case& c : cases) {
        TextDevice desk(dir.Path(), "desk", c.url, c.password);
        bool done = false;
        bool ok = false;
        std::string message;
        desk.service.TestConnection([&](bool good, const std::string& m) {
            done = true;
            ok = good;
            message = m;
        });
        for (int i = 0; i < 2000 && !done; ++i) {
            desk.service.Update(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done) << c.url;
        EXPECT_EQ(ok, c.ok) << c.url << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(message.find(c.password), std::string::npos);
    }
}

TEST(CurlWebDavClientTest, RefusesPlainHttpToAnotherMachineBeforeSendingAnything) {
    const DavResponse r = CurlWebDavClient::Perform({"http://192.0.2.1/dav/", "u", "p"}, {});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("https://"), std::string::npos);
}

}  // namespace
}  // namespace rf
