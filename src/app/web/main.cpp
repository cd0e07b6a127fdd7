// The browser build's entry: the same game as the desktop's, on a canvas,
// its frames paced by the browser's animation frames, its data folder in
// the page's IndexedDB, its life following the page's visibility.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/GameOptions.h"
#include "app/game/MainLoop.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "control/GameSession.h"
#include "control/sync/FactoryDigest.h"
#include "control/sync/SyncService.h"
#include "engine/Clock.h"
#include "engine/DataPaths.h"
#include "engine/DurableStorage.h"
#include "engine/Log.h"
#include "engine/ThreadedTask.h"
#include "engine/i18n/Languages.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "platform/SdlWindowBackend.h"
#include "platform/i18n/GettextTranslator.h"
#include "platform/web/FetchWebDavClient.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebSecretStore.h"
#include "production/MinerSystem.h"
#include "screens/NavigationSystem.h"
#include "screens/settings/BrowserLink.h"
#include "screens/settings/ExportDownload.h"
#include "screens/settings/SyncScreen.h"
#include "screens/settings/TextEntry.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "world/yard/MinionSpawner.h"

namespace {

// The lasting folder; the game's data folder lies inside it.
constexpr const char* kLastingFolder = "/persistent";
constexpr const char* kDataFolder = "/persistent/rocket-factory";
// Where the build puts the fonts.
constexpr const char* kFontFolder = "/fonts";

class NewTabOpener final : public rf::IUrlOpener {
public:
    void OpenUrl(std::string_view url) override { rf::web::WebPage::OpenInNewTab(url); }
};

struct WebGame {
    rf::GameOptions options;
    // The catalogues the build preloads, in the browser's language until the
    // player picks one.
    rf::GettextTranslator translator{"/locale"};
    int publishedLanguage = -1;
    rf::web::WebLastingStorage lasting;
    rf::web::WebNotifier notifier;
    NewTabOpener links;
    // Sync with the player's WebDAV folder: nothing is sent until it is on.
    rf::web::FetchWebDavClient webDav;
    rf::web::WebSecretStore secrets;
    std::unique_ptr<rf::SdlWindowBackend> backend;
    std::unique_ptr<rf::GameRoot> root;
    std::unique_ptr<rf::MainLoop> loop;
    bool ready = false;
    bool hidden = false;
    bool ended = false;
    bool keepYardFull = false;
};

WebGame* gGame = nullptr;

void FillYard(WebGame& game) {
    rf::MainScene* main = game.root->Main();
    rf::Node* crowd = main != nullptr ? main->GetScene().Find("World/RocketYard/Minions") : nullptr;
    auto* spawner = crowd != nullptr ? crowd->GetComponent<rf::MinionSpawner>() : nullptr;
    if (spawner == nullptr) return;
    const int out = static_cast<int>(spawner->ActiveCount()) + spawner->PendingSpawns();
    const int pool = static_cast<int>(rf::MinionSpawner::kPoolSize);
    if (out < pool) spawner->SpawnMinions(pool - out);
}

void PublishSync(WebGame& game);

// What the page (and the browser test) can read of the game: the lines
// owned, those that have worked, and the seconds the last return credited.
void PublishState(WebGame& game) {
    rf::GameSession& sim = game.root->Simulation();
    if (!sim.IsMainSceneBuilt()) return;
    int lines = 0, worked = 0;
    if (const auto& catwalks = sim.State().catwalkStates) {
        for (const auto& line : *catwalks) {
            if (!line || !line->is_active) continue;
            ++lines;
            if (line->started_at != 0 || !line->Money().IsZero()) ++worked;
        }
    }
    rf::web::WebPage::PublishState(lines, worked, sim.Lines().getLastTimeSkip(), !sim.Data().SavesGame());
    int minions = 0;
    if (rf::MainScene* main = game.root->Main()) {
        rf::Node* crowd = main->GetScene().Find("World/RocketYard/Minions");
        if (auto* spawner = crowd != nullptr ? crowd->GetComponent<rf::MinionSpawner>() : nullptr)
            minions = static_cast<int>(spawner->ActiveCount());
    }
    rf::web::WebPage::PublishScene(minions, game.root->Navigation().GetStackCount());
    if (game.publishedLanguage != rf::I18n::Revision()) {
        game.publishedLanguage = rf::I18n::Revision();
        const rf::Node* caption =
            game.root->Main() ? game.root->Main()->GetScene().Find("Canvas/Hud/Booster/Caption") : nullptr;
        const rf::Text* text = caption != nullptr ? caption->GetComponent<rf::Text>() : nullptr;
        rf::web::WebPage::PublishLanguage(rf::I18n::Language(), text != nullptr ? text->DisplayText() : "");
    }
    PublishSync(game);
}

void PublishSync(WebGame& game) {
    const rf::SyncService* sync = game.root->Sync();
    if (sync == nullptr) return;
    const auto& conflict = sync->Conflict();
    rf::web::WebPage::PublishSync(sync->StatusLine(), sync->Busy(),
                                  conflict ? rf::SyncScreen::Describe("This device", conflict->here) : "",
                                  conflict ? rf::SyncScreen::Describe("The sync folder", conflict->remote) : "");
}

// A hidden page draws no frames: sync's steps go on as its answers come.
void PumpSyncWhileHidden(WebGame& game) {
    if (!game.hidden || game.ended || !game.root) return;
    // Twice: an answer's step may queue a file the next one finishes.
    game.root->PumpSync();
    game.root->PumpSync();
    PublishSync(game);
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "rocket-factory: %s\n", message.c_str());
    rf::web::WebPage::PublishError(message);
}

void Frame(void*) {
    WebGame& game = *gGame;
    if (game.ended || game.hidden) return;
    try {
        if (game.keepYardFull) FillYard(game);
        const double start = game.backend->Seconds();
        if (!game.loop->Step()) {
            // Esc on the last popup: in a page that is a save, not an exit.
            game.root->SaveNow();
            game.ended = true;
            rf::web::WebPage::StopFrames();
            rf::web::WebPage::PublishEnded();
            return;
        }
        rf::IRenderer& renderer = game.backend->Renderer();
        rf::web::WebPage::PublishFrame(game.loop->LastWorkSeconds(), game.backend->Seconds() - start,
                                       renderer.OutputWidth(), renderer.OutputHeight());
        if (game.loop->FrameCount() % 15 == 0) PublishState(game);
        if (!game.ready && game.root->ActiveScene() == rf::Scenes::MainScene) {
            game.ready = true;
            rf::web::WebPage::PublishReady(rf::SceneName(game.root->ActiveScene()));
        }
    } catch (const std::exception& e) {
        game.ended = true;
        rf::web::WebPage::StopFrames();
        Fail(e.what());
    }
}

void Start(const std::string& storageError) {
    WebGame& game = *gGame;
    if (!storageError.empty())
        rf::Log::Warning("the browser keeps no lasting storage for this page (" + storageError +
                         "): the game is kept only until the page closes");
    else
        rf::DurableStorage::Install(&game.lasting);
    try {
        rf::DataPaths::SetOverride(kDataFolder);
        const std::filesystem::path dataDir = rf::DataPaths::DataDir();

        rf::WindowOptions window;
        window.width = static_cast<int>(rf::web::WebPage::CssWidth());
        window.height = static_cast<int>(rf::web::WebPage::CssHeight());
        window.fontDir = kFontFolder;
        window.software = game.options.software;
        game.backend = std::make_unique<rf::SdlWindowBackend>(window);
        rf::BrowserLink::Install(&game.links);
        rf::ExportDownload::Install(
            [](const std::string& name, const std::string& text) { rf::web::WebPage::Download(name, text); });
        // The sync screen's fields are typed (or pasted) into a box the page
        // shows: a page cannot read the clipboard unasked.
        rf::TextEntry::Install([](const rf::TextEntry::Request& request, rf::TextEntry::Done done) {
            rf::web::WebPage::AskText(request.label, request.secret, request.current, rf::Tr("OK"), rf::Tr("Cancel"),
                                      std::move(done));
        });
        game.webDav.SetOnAnswer([] {
            if (gGame != nullptr) PumpSyncWhileHidden(*gGame);
        });

        rf::GameRootOptions rootOptions;
        rootOptions.dataDir = dataDir;
        rootOptions.freshStart = game.options.freshStart;
        rootOptions.tutorialFinished = game.options.skipTutorial;
        rootOptions.desktopNotifier = &game.notifier;
        rootOptions.webDav = &game.webDav;
        rootOptions.secrets = &game.secrets;
        rootOptions.deviceName = rf::web::WebPage::DeviceName();
        rootOptions.seed = rf::StartSeed(game.options);
        game.root = std::make_unique<rf::GameRoot>(rootOptions, game.backend->Audio());
        game.loop = std::make_unique<rf::MainLoop>(*game.backend, *game.root);
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    rf::web::WebPage::RunFrames(Frame);
}

// A node's last `count` names, joined by "/".
std::string Tail(const rf::Node& node, std::size_t count) {
    std::string names = node.Name();
    const rf::Node* up = node.Parent();
    for (std::size_t i = 1; i < count && up != nullptr; ++i, up = up->Parent()) names = up->Name() + "/" + names;
    return names;
}

// The first node under `node` that is shown and takes taps, whose last
// names are `path` (a hidden popup lies there see-through and untouchable).
const rf::Node* FindActive(const rf::Node& node, std::string_view path, std::size_t count) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (const auto* group = node.GetComponent<rf::CanvasGroup>();
        group != nullptr && (group->Alpha() <= 0.0f || !group->BlocksRaycasts()))
        return nullptr;
    if (Tail(node, count) == path) return &node;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (const rf::Node* found = FindActive(node.Child(i), path, count)) return found;
    return nullptr;
}

}  // namespace

extern "C" {

// The page's script calls this on visibilitychange and pagehide: hidden,
// the game goes to the background at once (it saves and keeps the time it
// left), as an app does on a phone; shown, it settles the time away. Kept
// (used) so the build exports it to the page, as EMSCRIPTEN_KEEPALIVE would.
__attribute__((used)) void rf_page_visibility(int hidden) {
    if (gGame == nullptr || !gGame->root || gGame->ended) return;
    WebGame& game = *gGame;
    if (game.hidden == (hidden != 0)) return;
    game.hidden = hidden != 0;
    game.backend->SetPageHidden(game.hidden);
    game.root->SetBackground(game.hidden);
    // The preferences and the log go with the save.
    if (game.hidden) rf::web::WebPage::SyncLastingFolder(nullptr);
    // The push as the page goes: its first steps now, the rest as answers come.
    PumpSyncWhileHidden(game);
    rf::web::WebPage::PublishVisibility(game.hidden);
    PublishState(game);
}

// What the factory in the page's storage is, as its files hold it now
// (nothing is saved first): window.rocketFactory.factory, for the page's
// script and the browser test.
__attribute__((used)) void rf_page_describe_factory() {
    if (gGame == nullptr || !gGame->root) return;
    rf::GameSession& sim = gGame->root->Simulation();
    rf::web::WebPage::PublishFactory(rf::FactoryDigest::OfFolder(kDataFolder, sim.PassPhrase(), rf::Clock::UnixNow()));
}

// The sync's line now (window.rocketFactory.sync), not at the next
// publish of the frames.
__attribute__((used)) void rf_page_sync_state() {
    if (gGame != nullptr && gGame->root) PublishSync(*gGame);
}

// What the page's storage holds: window.rocketFactory.storage, the data
// folder's file names and their texts, for the browser test's search for
// the password.
__attribute__((used)) void rf_page_storage() {
    nlohmann::json names = nlohmann::json::array();
    std::string texts;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kDataFolder, ec)) {
        if (!entry.is_regular_file()) continue;
        names.push_back(entry.path().lexically_relative(kDataFolder).string());
        std::ifstream in(entry.path(), std::ios::binary);
        texts.append(std::istreambuf_iterator<char>(in), {});
        texts += '\n';
    }
    rf::web::WebPage::PublishStorage(names.dump(), texts);
}

// Where a button of the screens is on the page, in CSS pixels, for the
// browser test to tap as a finger would: window.rocketFactory.located is
// {x, y, text} (the text it shows, if it is one) or null when no active
// node's path ends in window.rocketFactory.locate.
__attribute__((used)) void rf_page_locate() {
    const std::string path = rf::web::WebPage::LocateRequest();
    rf::MainScene* main = gGame != nullptr && gGame->root ? gGame->root->Main() : nullptr;
    rf::Scene* scene = main != nullptr ? &main->GetScene() : nullptr;
    const std::string_view wanted = path;
    const std::size_t count = 1 + static_cast<std::size_t>(std::count(wanted.begin(), wanted.end(), '/'));
    const rf::Node* node = scene != nullptr ? FindActive(scene->Canvas(), wanted, count) : nullptr;
    if (node == nullptr) {
        rf::web::WebPage::PublishLocated(false, 0, 0, {});
        return;
    }
    const rf::Vec2 at = scene->NodeToScreen(*node).Apply({0.0f, 0.0f});
    const double ratio = rf::web::WebPage::PixelRatio();
    const auto* text = node->GetComponent<rf::Text>();
    rf::web::WebPage::PublishLocated(true, at.x / ratio, at.y / ratio, text != nullptr ? text->DisplayText() : "");
}

// The browser benchmark's hook: from now on the yard holds every minion it
// can, as the native benchmark keeps it (the deliveries fill it ten at a
// time and the minions go home after their work).
__attribute__((used)) void rf_bench_keep_yard_full() {
    if (gGame != nullptr) gGame->keepYardFull = true;
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const rf::GameOptionsResult parsed = rf::ParseGameOptions(args);
    if (!parsed.error.empty()) {
        Fail(parsed.error);
        return 2;
    }
    // No threads in this build: file work runs on the next frame's poll.
    rf::ThreadedTask::SetThreadsAvailable(false);
    gGame = new WebGame();
    gGame->options = parsed.options;
    rf::I18n::SetSystemLanguage(rf::Languages::FirstMatch(rf::web::WebPage::Languages()));
    rf::I18n::SetTranslator(&gGame->translator);
    rf::I18n::UseLanguage(rf::I18n::SystemLanguage());
    rf::web::WebPage::MountLastingFolder(kLastingFolder, Start);
    return 0;
}
