#include "control/sync/SyncService.h"

#include <gtest/gtest.h>

#include <memory>

#include "FakeSync.h"
#include "engine/Clock.h"
#include "engine/SyncFolderUrl.h"
#include "platform/TempDir.h"

namespace rf {
namespace {

using test::FakeDav;
using test::FakeProgress;

const std::string kText(SyncService::kRemoteText);
const std::string kIndex(SyncService::kRemoteIndex);

struct Device {
    Device(FakeDav& dav, const std::filesystem::path& dir, const std::string& name, std::string progressText)
        : service(dav, progress, (dir / (name + "-sync.json")).string(), name) {
        progress.text = std::move(progressText);
        EXPECT_EQ(service.Configure("http://127.0.0.1:8080/dav", "player", "app-pass", true), "");
    }
    // Runs frames until the service has nothing in flight.
    // Runs frames until the service has nothing in flight; a progress taken
    // from the folder reloads the game, as the real one does.
    void Settle() {
        for (int i = 0; i < 200; ++i) {
            progress.Pump();
            service.Update(0.5);
            if (progress.backups.size() != reloads) {
                reloads = progress.backups.size();
                service.OnGameReady();
            }
            if (!service.Busy()) return;
        }
        FAIL() << "sync never finished";
    }
    std::size_t reloads = 0;
    void Play(const std::string& newText) {
        progress.text = newText;
        service.OnLocalSaved();
    }
    // The game is up and has been for longer than a load's own saves take.
    void Start() {
        service.OnGameReady();
        Settle();
        Wait();
    }
    void Wait() {
        for (int i = 0; i < 10; ++i) service.Update(0.5);
    }
    FakeProgress progress;
    SyncService service;
};

class SyncServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Install(&clock); }
    void TearDown() override { Clock::Install(nullptr); }
    std::unique_ptr<Device> MakeDevice(const std::string& name, std::string text) {
        return std::make_unique<Device>(dav, dir.Path(), name, std::move(text));
    }
    std::vector<std::string> History() const {
        std::vector<std::string> names;
        for (const auto& [path, file] : dav.files)
            if (path.rfind(std::string(SyncService::kHistoryFolder), 0) == 0) names.push_back(file.first);
        return names;
    }
    FakeClock clock{1'800'000'000};
    FakeDav dav;
    test::TempDir dir;
};

TEST_F(SyncServiceTest, FirstDevicePushesAndSecondTakesItWithoutAQuestion) {
    auto desk = MakeDevice("desk", "factory:100");
    desk->Start();
    EXPECT_EQ(dav.Body(kText), "factory:100\n");
    EXPECT_NE(dav.Body(kIndex).find("\"desk\""), std::string::npos);
    EXPECT_EQ(desk->service.LastError(), "");
    // Only temporary names were written before the move into place.
    for (const DavRequest& r : dav.sent) {
        if (r.method == DavRequest::Method::Put) {
            EXPECT_NE(r.path, kText);
        }
    }

    auto phone = MakeDevice("phone", "");
    phone->Start();
    EXPECT_EQ(phone->progress.text, "factory:100");
    EXPECT_FALSE(phone->service.Conflict());

    // Played on the phone, which goes to the background: pushed; the desk
    // comes back to the front, did nothing meanwhile, and takes it.
    phone->Play("factory:250");
    phone->service.OnBackground();
    phone->Settle();
    EXPECT_EQ(dav.Body(kText), "factory:250\n");
    EXPECT_EQ(History(), std::vector<std::string>{"factory:100\n"});
    desk->service.OnForeground();
    desk->Settle();
    EXPECT_EQ(desk->progress.text, "factory:250");
    EXPECT_EQ(desk->progress.backups, std::vector<std::string>{"factory:100"});
    for (const auto& [path, file] : dav.files) EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
}

TEST_F(SyncServiceTest, BothChangedShowsBothAndKeepsTheOneNotChosen) {
    auto desk = MakeDevice("desk", "factory:100");
    desk->Start();
    auto phone = MakeDevice("phone", "");
    phone->Start();
    phone->Play("factory:300");
    phone->service.OnBackground();
    phone->Settle();
    desk->Play("factory:180");
    desk->service.OnForeground();
    desk->Settle();

    ASSERT_TRUE(desk->service.Conflict());
    const SyncConflict& both = *desk->service.Conflict();
    EXPECT_EQ(both.here.device, "desk");
    EXPECT_EQ(both.here.cash, "180");
    EXPECT_EQ(both.remote.device, "phone");
    EXPECT_EQ(both.remote.cash, "300");
    EXPECT_GT(both.remote.savedAt, 0);
    // Nothing replaced either side while the player chooses.
    EXPECT_EQ(desk->progress.text, "factory:180");
    EXPECT_EQ(dav.Body(kText), "factory:300\n");
    EXPECT_NE(desk->service.StatusLine().find("choose"), std::string::npos);

    desk->service.KeepHere();
    desk->Settle();
    EXPECT_EQ(dav.Body(kText), "factory:180\n");
    // The phone's version lives on in the history.
    const std::vector<std::string> history = History();
    EXPECT_NE(std::find(history.begin(), history.end(), "factory:300\n"), history.end());
}

TEST_F(SyncServiceTest, TakingTheRemoteKeepsThisDevicesProgressAsABackup) {
    auto desk = MakeDevice("desk", "factory:100");
    desk->Start();
    dav.Write(kText, "factory:900\n");
    desk->Play("factory:120");
    desk->service.OnForeground();
    desk->Settle();
    ASSERT_TRUE(desk->service.Conflict());
    desk->service.TakeRemote();
    desk->Settle();
    EXPECT_EQ(desk->progress.text, "factory:900");
    EXPECT_EQ(desk->progress.backups, std::vector<std::string>{"factory:120"});
    EXPECT_EQ(desk->service.LastError(), "");
}

TEST_F(SyncServiceTest, ANewDeviceWithItsOwnGameIsAskedToo) {
    dav.Write(kText, "factory:900\n");
    auto phone = MakeDevice("phone", "factory:5");
    phone->Start();
    ASSERT_TRUE(phone->service.Conflict());
    EXPECT_EQ(phone->progress.text, "factory:5");
}

TEST_F(SyncServiceTest, TheLoadsOwnSavesAreNotPlay) {
    auto desk = MakeDevice("desk", "factory:100");
    // Saves while the game loads and settles, before the first sync is done.
    desk->service.OnLocalSaved();
    desk->Start();
    dav.Write(kText, "factory:400\n");
    desk->service.OnForeground();
    desk->Settle();
    EXPECT_FALSE(desk->service.Conflict());
    EXPECT_EQ(desk->progress.text, "factory:400");
    // And after taking it, the reload's saves are not play either.
    desk->service.OnLocalSaved();
    desk->Wait();
    dav.Write(kText, "factory:500\n");
    desk->service.OnForeground();
    desk->Settle();
    EXPECT_FALSE(desk->service.Conflict());
    EXPECT_EQ(desk->progress.text, "factory:500");
}

TEST_F(SyncServiceTest, AnotherDeviceWritingMeanwhileTurnsThePushIntoAConflict) {
    auto desk = MakeDevice("desk", "factory:100");
    desk->Start();
    desk->Play("factory:150");
    // The phone's write lands between this device's read and its move.
    bool written = false;
    dav.before = [&](const DavRequest& r) {
        if (!written && r.method == DavRequest::Method::Put && r.path != kText && r.path != kIndex) {
            written = true;
            dav.Write(kText, "factory:777\n");
        }
    };
    desk->service.OnBackground();
    desk->Settle();
    EXPECT_EQ(dav.Body(kText), "factory:777\n");
    ASSERT_TRUE(desk->service.Conflict());
    EXPECT_EQ(desk->service.Conflict()->remote.cash, "777");
}

TEST_F(SyncServiceTest, FailuresChangeNothingAndSayWhat) {
    struct Case {
        const char* name;
        std::function<void(FakeDav&)> arrange;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"cut off during the upload",
         [](FakeDav& d) { d.fail = [](const DavRequest& r) { return r.method == DavRequest::Method::Put ? 0 : -1; }; },
         "No connection"},
        {"wrong password", [](FakeDav& d) { d.password = "another"; }, "user name or app password"},
        {"damaged remote text", [](FakeDav& d) { d.Write(kText, "gAAAA-not-a-save\n"); }, "refused"},
        {"server error on the move",
         [](FakeDav& d) {
             d.fail = [](const DavRequest& r) { return r.method == DavRequest::Method::Move ? 500 : -1; };
         },
         "HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDav fresh;
        dav.files.clear();
        dav = std::move(fresh);
        auto desk = MakeDevice(std::string("desk-") + std::to_string(&c - cases.data()), "factory:100");
        desk->Start();
        const auto remoteBefore = dav.files;
        desk->Play("factory:140");
        c.arrange(dav);
        const auto remoteArranged = dav.files;
        desk->service.OnBackground();
        desk->Settle();
        EXPECT_EQ(desk->progress.text, "factory:140");
        EXPECT_TRUE(desk->progress.backups.empty());
        EXPECT_FALSE(desk->service.Conflict());
        EXPECT_NE(desk->service.LastError().find(c.says), std::string::npos) << desk->service.LastError();
        EXPECT_NE(desk->service.StatusLine().find("Sync failed"), std::string::npos);
        EXPECT_EQ(dav.Body(kText), remoteArranged.at(kText).first);
        // The next try, with the fault gone, catches up.
        dav.fail = nullptr;
        dav.password = "app-pass";
        if (dav.Body(kText) != remoteBefore.at(kText).first) continue;
        desk->service.OnForeground();
        desk->Settle();
        EXPECT_EQ(dav.Body(kText), "factory:140\n");
        EXPECT_EQ(desk->service.LastError(), "");
    }
}

TEST_F(SyncServiceTest, KeepsTheLastFewReplacedVersions) {
    auto desk = MakeDevice("desk", "factory:0");
    desk->Start();
    for (int i = 1; i <= SyncService::kHistoryKept + 3; ++i) {
        clock.Advance(60);
        desk->Play("factory:" + std::to_string(i));
        desk->service.OnBackground();
        desk->Settle();
        desk->service.OnForeground();
        desk->Settle();
    }
    const std::vector<std::string> history = History();
    ASSERT_EQ(history.size(), static_cast<std::size_t>(SyncService::kHistoryKept));
    // The newest replaced ones.
    EXPECT_EQ(history.back(), "factory:" + std::to_string(SyncService::kHistoryKept + 2) + "\n");
}

TEST_F(SyncServiceTest, PushesEveryFewMinutesWhilePlayedAndNotWhenIdle) {
    auto desk = MakeDevice("desk", "factory:1");
    desk->Start();
    const std::size_t before = dav.sent.size();
    for (int i = 0; i < static_cast<int>(SyncService::kPushEverySeconds); ++i) desk->service.Update(1.0);
    desk->Settle();
    EXPECT_EQ(dav.sent.size(), before);
    desk->Play("factory:2");
    for (int i = 0; i <= static_cast<int>(SyncService::kPushEverySeconds); ++i) {
        desk->progress.Pump();
        desk->service.Update(1.0);
    }
    desk->Settle();
    EXPECT_EQ(dav.Body(kText), "factory:2\n");
}

TEST_F(SyncServiceTest, TheRecordKeepsNoPasswordAndSurvivesARestart) {
    {
        auto desk = MakeDevice("desk", "factory:1");
        desk->Start();
    }
    const FileReadResult record = LocalStorageHelper::ReadText((dir.Path() / "desk-sync.json").string());
    ASSERT_EQ(record.status, FileReadResult::Status::Ok);
    EXPECT_EQ(record.text.find("app-pass"), std::string::npos);
    FakeProgress progress;
    progress.text = "factory:1";
    SyncService again(dav, progress, (dir.Path() / "desk-sync.json").string(), "ignored");
    EXPECT_EQ(again.Record().device, "desk");
    EXPECT_EQ(again.Record().folderUrl, "http://127.0.0.1:8080/dav/");
    EXPECT_FALSE(again.Record().remoteEtag.empty());
    EXPECT_TRUE(again.Enabled());
    // No password yet in this run: nothing is sent until the store gives it.
    again.OnGameReady();
    EXPECT_FALSE(again.Busy());
}

TEST(SyncRecordTest, ADamagedRecordTurnsSyncOffAndSaysSo) {
    test::TempDir dir;
    const std::string path = (dir.Path() / "sync.json").string();
    ASSERT_TRUE(LocalStorageHelper::WriteTextAtomically(path, "{\"enabled\": \"yes\"}").ok);
    FakeDav dav;
    FakeProgress progress;
    SyncService service(dav, progress, path, "desk");
    EXPECT_FALSE(service.Enabled());
    EXPECT_NE(service.LastError().find("\"enabled\""), std::string::npos) << service.LastError();
}

TEST(SyncFolderUrlTest, AcceptsSecureOrLocalFoldersOnly) {
    struct Case {
        const char* typed;
        const char* url;  // empty: refused
    };
    const Case cases[] = {
        {"https://cloud.example.org/remote.php/dav/files/ann/RF",
         "https://cloud.example.org/remote.php/dav/files/ann/RF/"},
        {"  https://cloud.example.org/dav/ ", "https://cloud.example.org/dav/"},
        {"http://localhost:8080/dav", "http://localhost:8080/dav/"},
        {"http://127.0.0.1/dav/", "http://127.0.0.1/dav/"},
        {"HTTP://LOCALHOST/dav", "HTTP://LOCALHOST/dav/"},
        {"http://cloud.example.org/dav", ""},
        {"http://localhost.example.org/dav", ""},
        {"http://127.0.0.1.example.org/dav", ""},
        {"http://127.0.0.1@example.org/dav", ""},
        {"https://ann:secret@cloud.example.org/dav", ""},
        {"ftp://cloud.example.org/dav", ""},
        {"cloud.example.org/dav", ""},
        {"https://cloud example.org/dav", ""},
        {"https:///dav", ""},
        {"https://cloud.example.org/dav?x=1", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const SyncFolderUrl checked = SyncFolderUrl::Check(c.typed);
        EXPECT_EQ(checked.url, c.url) << c.typed;
        EXPECT_EQ(checked.error.empty(), c.url[0] != '\0') << c.typed << ": " << checked.error;
    }
}

}  // namespace
}  // namespace rf
