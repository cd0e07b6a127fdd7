#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FakeSync.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/sync/ApacheDav.h"
#include "control/sync/SyncService.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/scene/Button.h"
#include "engine/scene/Text.h"
#include "platform/HeadlessBackend.h"
#include "platform/SilentAudioBackend.h"
#include "platform/TempDir.h"
#include "platform/sync/CurlWebDavClient.h"
#include "platform/sync/SecretStore.h"
#include "screens/settings/Clipboard.h"
#include "state/GlobalConstant.h"

namespace rf {
namespace {

using test::ApacheDav;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Draws into the headless image and keeps every text it was asked to draw:
// what a screenshot shows in words.
class TextKeepingRenderer final : public IRenderer {
public:
    explicit TextKeepingRenderer(IRenderer& inner) : _inner(inner) {}
    int OutputWidth() const override { return _inner.OutputWidth(); }
    int OutputHeight() const override { return _inner.OutputHeight(); }
    void Clear(Color color) override { _inner.Clear(color); }
    void DrawTriangles(std::span<const Vertex> v, std::span<const int> i) override { _inner.DrawTriangles(v, i); }
    void DrawText(std::string_view utf8, Vec2 at, float size, Color color, TextAlign align) override {
        drawn.append(utf8);
        drawn += '\n';
        _inner.DrawText(utf8, at, size, color, align);
    }
    Vec2 MeasureText(std::string_view utf8, float size) override { return _inner.MeasureText(utf8, size); }
    void SetClip(RectI rect) override { _inner.SetClip(rect); }
    std::string drawn;

private:
    IRenderer& _inner;
};

// The game in a window's place, with sync wired as the desktop wires it.
class SyncScreenGameTest : public test::ApacheTest {
protected:
    void SetUp() override {
        ApacheTest::SetUp();
        if (IsSkipped()) return;
        secrets.UseFileOnly();
        HeadlessBackendOptions b;
        b.width = 450;
        b.height = 975;
        backend = std::make_unique<HeadlessBackend>(b);
        GameRootOptions o;
        o.dataDir = dir.Path();
        o.gameTimeClock = true;
        o.tutorialFinished = true;
        o.webDav = &dav;
        o.secrets = &secrets;
        o.deviceName = "test-desk";
        root = std::make_unique<GameRoot>(o, audio);
        loop = std::make_unique<MainLoop>(*backend, *root);
        loop->Run(80, 1.0 / 60.0);
    }
    void TearDown() override {
        loop.reset();
        root.reset();
        ApacheTest::TearDown();
    }
    ManagerAndSettingsViews& Views() { return *ManagerAndSettingsViews::Find(root->Main()->Views()); }
    SyncScreen& Screen() { return *Views().Sync(); }
    void Paste(Button& button, const std::string& text) {
        Clipboard::Set(text);
        button.Click();
    }
    // Frames in real time until sync is idle.
    void Settle() {
        for (int i = 0; i < 3000; ++i) {
            loop->Run(1, 1.0 / 60.0);
            if (!root->Sync()->Busy() && !dav.Busy()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << root->Sync()->StatusLine();
    }
    std::string Screenshot(const std::string& name) {
        // Past the popup's show.
        loop->Run(60, 1.0 / 60.0);
        TextKeepingRenderer keeping(backend->Renderer());
        root->Draw(keeping);
        const std::filesystem::path png = dir.Path() / (name + ".png");
        EXPECT_EQ(backend->WritePng(png), "");
        // RF_SYNC_SCREENSHOTS=<folder> keeps them to look at.
        if (const char* keep = std::getenv("RF_SYNC_SCREENSHOTS"))
            std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return keeping.drawn;
    }

    test::TempDir dir;
    CurlWebDavClient dav;
    SecretStore secrets{(dir.Path() / "sync-password").string()};
    SilentAudioBackend audio;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<GameRoot> root;
    std::unique_ptr<MainLoop> loop;
};

TEST_F(SyncScreenGameTest, SetUpFromTheSettingsSyncsAndNeverShowsOrWritesThePassword) {
    ASSERT_NE(Views().Sync(), nullptr);
    Views().Settings().SyncButton().Click();
    Settle();
    Paste(Screen().FolderField().paste, server->FolderUrl());
    Paste(Screen().UserField().paste, ApacheDav::kUser);
    Paste(Screen().PasswordField().paste, std::string(ApacheDav::kPassword) + "\n");
    EXPECT_EQ(Clipboard::Get(), "") << "the password leaves the clipboard once pasted";
    Screen().TestButton().Click();
    Settle();
    Screen().Refresh();
    EXPECT_NE(Screen().StatusText().DisplayText().find("Connected"), std::string::npos)
        << Screen().StatusText().DisplayText();
    Screen().SwitchButton().Click();
    Settle();
    Screen().Refresh();
    EXPECT_EQ(root->Sync()->LastError(), "");
    EXPECT_NE(server->Read(std::string(SyncService::kRemoteText)), "");
    EXPECT_NE(Screen().StatusText().DisplayText().find("Last synced"), std::string::npos);
    EXPECT_NE(Screen().StatusText().DisplayText().find("only you can read"), std::string::npos)
        << "without a secret service the screen says where the password is";
    EXPECT_EQ(std::filesystem::status(dir.Path() / "sync-password").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    const std::string shown = Screenshot("sync-settings");

    // An export of the progress, then every file, log line and drawn text.
    Views().Export();
    Settle();
    for (int i = 0; i < 30; ++i) loop->Run(1, 1.0 / 60.0);
    std::string everything = shown + logged + ReadFile(dir.Path() / "analytics.log");
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (e.is_regular_file() && e.path().filename() != "sync-password") everything += ReadFile(e.path());
    EXPECT_NE(everything.find(ApacheDav::kUser), std::string::npos) << "the grep sees the files";
    EXPECT_EQ(everything.find(ApacheDav::kPassword), std::string::npos);
}

TEST_F(SyncScreenGameTest, BothSidesChangedShowsTheChoiceSideBySide) {
    Views().Settings().SyncButton().Click();
    Paste(Screen().FolderField().paste, server->FolderUrl());
    Paste(Screen().UserField().paste, ApacheDav::kUser);
    Paste(Screen().PasswordField().paste, ApacheDav::kPassword);
    // The folder holds another device's factory already: this one never
    // synced and has its own game.
    {
        test::TempDir other;
        test::FakeProgress progress;
        CurlWebDavClient otherDav;
        SyncService phone(otherDav, progress, (other.Path() / "sync.json").string(), "phone");
        progress.text = ReadFile(dir.Path() / "saves");
        ASSERT_EQ(phone.Configure(server->FolderUrl(), ApacheDav::kUser, ApacheDav::kPassword, true), "");
        phone.OnGameReady();
        for (int i = 0; i < 2000 && (phone.Busy() || otherDav.Busy() || progress.text.empty()); ++i) {
            progress.Pump();
            phone.Update(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(phone.LastError(), "");
    }
    root->Main();
    loop->Run(200, 1.0 / 60.0);
    Screen().SwitchButton().Click();
    Settle();
    for (int i = 0; i < 30; ++i) loop->Run(1, 1.0 / 60.0);
    ASSERT_TRUE(root->Sync()->Conflict()) << root->Sync()->StatusLine();
    Screen().Refresh();
    EXPECT_NE(Screen().HereText().DisplayText().find("test-desk"), std::string::npos);
    EXPECT_NE(Screen().RemoteText().DisplayText().find("phone"), std::string::npos);
    const std::string shown = Screenshot("sync-conflict");
    EXPECT_NE(shown.find("Take the folder's"), std::string::npos);
    Screen().KeepHereButton().Click();
    Settle();
    EXPECT_FALSE(root->Sync()->Conflict());
    EXPECT_TRUE(std::filesystem::exists(server->Folder() / "history"));
}

}  // namespace
}  // namespace rf
