#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <map>
#include <string>
#include <utility>

namespace rf::web {

namespace {

// Answers the page's script delivers later, by number.
std::map<int, std::function<void(const std::string&)>>& Pending() {
    static std::map<int, std::function<void(const std::string&)>> pending;
    return pending;
}

int Hold(std::function<void(const std::string&)> done) {
    static int next = 1;
    const int id = next++;
    Pending().emplace(id, std::move(done));
    return id;
}

}  // namespace

void WebPage::RunFrames(void (*frame)(void*)) {
    // 0 frames a second: the browser's own rate.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
}

void WebPage::StopFrames() {
    emscripten_cancel_main_loop();
}

}  // namespace rf::web

extern "C" {

// Called by the page's script when a storage request has finished; `error`
// is null when it worked.
EMSCRIPTEN_KEEPALIVE void rf_web_answer(int id, const char* error) {
    auto& pending = rf::web::Pending();
    auto it = pending.find(id);
    if (it == pending.end()) return;
    auto done = std::move(it->second);
    pending.erase(it);
    if (done) done(error == nullptr ? std::string() : std::string(error));
}

}  // extern "C"

namespace rf::web {

namespace {

// clang-format off
// With a folder: mounts IndexedDB there and loads it. Without: stores the
// changes. Either way the answer goes back by number.
//
// Storing writes through at once: the files changed since the last store
// are put, and those gone deleted, in one transaction issued before this
// returns, so a save made as the page hides or closes reaches IndexedDB
// (a plain syncfs first reads the database back, a step a closing page may
// never get to). It falls back to syncfs until the database is open.
EM_JS(void, rf_js_storage, (const char* folder, int id), {
    var answer = function(error) {
        var text = error ? String(error && error.message || error) : null;
        var ptr = text ? stringToNewUTF8(text) : 0;
        Module._rf_web_answer(id, ptr);
        if (ptr) _free(ptr);
    };
    var lasting = Module.rfLasting = Module.rfLasting || { mount: null, known: new Map() };
    // Every file and folder under the mount with its time stamp.
    var walk = function(dir, out) {
        FS.readdir(dir).forEach(function(name) {
            if (name === "." || name === "..") return;
            var path = dir + "/" + name;
            var stat = FS.stat(path);
            out.set(path, stat.mtime.getTime());
            if (FS.isDir(stat.mode)) walk(path, out);
        });
        return out;
    };
    try {
        if (folder) {
            var path = UTF8ToString(folder);
            FS.mkdirTree(path);
            FS.mount(IDBFS, {}, path);
            FS.syncfs(true, function(error) {
                if (!error) {
                    lasting.mount = path;
                    lasting.known = walk(path, new Map());
                }
                answer(error);
            });
            return;
        }
        var db = lasting.mount && IDBFS.dbs[lasting.mount];
        if (!db) {
            FS.syncfs(false, answer);
            return;
        }
        var now = walk(lasting.mount, new Map());
        var tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        now.forEach(function(time, file) {
            if (lasting.known.get(file) === time) return;
            IDBFS.loadLocalEntry(file, function(error, entry) {
                if (!error) store.put(entry, file);
            });
        });
        lasting.known.forEach(function(time, file) {
            if (!now.has(file)) store.delete(file);
        });
        lasting.known = now;
        tx.oncomplete = function() { answer(null); };
        tx.onerror = function() { lasting.known = new Map(); answer(tx.error || "IndexedDB refused the write"); };
        tx.onabort = function() { lasting.known = new Map(); answer(tx.error || "IndexedDB gave up the write"); };
        // Sent now: a page being closed does not wait for the transaction to
        // end by itself.
        if (tx.commit) tx.commit();
    } catch (e) {
        answer(e);
    }
});

EM_JS(void, rf_js_open, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    if (w) w.opener = null;
});

EM_JS(void, rf_js_download, (const char* name, const char* text, int length), {
    var fileName = UTF8ToString(name);
    var url = URL.createObjectURL(new Blob([HEAPU8.slice(text, text + length)], { type: "text/plain" }));
    var link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has its bytes long before this.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    var game = window.rocketFactory = window.rocketFactory || {};
    (game.downloads = game.downloads || []).push({ name: fileName, bytes: length });
});

// Into `buffer`: the tags one per line (the page's script ran before).
EM_JS(void, rf_js_languages, (char* buffer, int size), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(list.join("\n"), buffer, size);
});

EM_JS(void, rf_js_language, (const char* code, const char* sample), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.language = { code: UTF8ToString(code), sample: UTF8ToString(sample) };
});

EM_JS(double, rf_js_css_width, (), { return window.innerWidth; });
EM_JS(double, rf_js_css_height, (), { return window.innerHeight; });
EM_JS(double, rf_js_ratio, (), { return window.devicePixelRatio || 1; });

EM_JS(void, rf_js_ready, (const char* scene), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.scene = UTF8ToString(scene);
    if (!game.ready) {
        game.ready = true;
        game.readyAt = performance.now();
        document.dispatchEvent(new CustomEvent("rocketfactory-ready"));
    }
});

EM_JS(void, rf_js_frame, (double work, double frame, int width, int height), {
    var game = window.rocketFactory = window.rocketFactory || {};
    var f = game.frames = game.frames || { count: 0, workMs: [], frameMs: [] };
    f.count++;
    // The latest 600 frames are kept for the page to average.
    if (f.workMs.length >= 600) { f.workMs.shift(); f.frameMs.shift(); }
    f.workMs.push(work * 1000);
    f.frameMs.push(frame * 1000);
    game.canvas = { width: width, height: height };
});

EM_JS(void, rf_js_visibility, (int hidden), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.background = !!hidden;
    game.visibilityChanges = (game.visibilityChanges || 0) + 1;
});

EM_JS(void, rf_js_state, (int lines, int worked, int away, int guided), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.state = { lines: lines, lineRuns: worked, secondsAway: away, guided: !!guided };
});

EM_JS(void, rf_js_scene, (int minions, int popups), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.holds = { minions: minions, popups: popups };
});

EM_JS(void, rf_js_error, (const char* message), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.error = UTF8ToString(message);
    document.dispatchEvent(new CustomEvent("rocketfactory-error"));
});

EM_JS(void, rf_js_ended, (), {
    (window.rocketFactory = window.rocketFactory || {}).ended = true;
});

EM_JS(int, rf_js_notify, (const char* title, const char* body, double id), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    var game = window.rocketFactory = window.rocketFactory || {};
    game.notifications = game.notifications || {};
    try {
        game.notifications[id] = new Notification(UTF8ToString(title), { body: UTF8ToString(body), tag: "rf-" + id });
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, rf_js_close_notification, (double id), {
    var game = window.rocketFactory || {};
    var n = game.notifications && game.notifications[id];
    if (n) { n.close(); delete game.notifications[id]; }
});
// clang-format on

}  // namespace

void WebPage::MountLastingFolder(const std::string& folder, std::function<void(const std::string&)> ready) {
    rf_js_storage(folder.c_str(), Hold(std::move(ready)));
}

void WebPage::SyncLastingFolder(std::function<void(const std::string&)> done) {
    rf_js_storage(nullptr, Hold(std::move(done)));
}

void WebPage::Download(const std::string& fileName, const std::string& text) {
    rf_js_download(fileName.c_str(), text.data(), static_cast<int>(text.size()));
}

double WebPage::CssWidth() {
    return rf_js_css_width();
}
double WebPage::CssHeight() {
    return rf_js_css_height();
}
double WebPage::PixelRatio() {
    return rf_js_ratio();
}

void WebPage::PublishReady(std::string_view scene) {
    rf_js_ready(std::string(scene).c_str());
}

void WebPage::PublishFrame(double workSeconds, double frameSeconds, int canvasWidth, int canvasHeight) {
    rf_js_frame(workSeconds, frameSeconds, canvasWidth, canvasHeight);
}

std::vector<std::string> WebPage::Languages() {
    char buffer[512] = {};
    rf_js_languages(buffer, sizeof buffer);
    std::vector<std::string> tags;
    std::string_view rest = buffer;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end != 0) tags.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return tags;
}

void WebPage::PublishLanguage(std::string_view code, std::string_view sample) {
    rf_js_language(std::string(code).c_str(), std::string(sample).c_str());
}

void WebPage::PublishState(int lines, int linesWorked, int secondsAway, bool guided) {
    rf_js_state(lines, linesWorked, secondsAway, guided ? 1 : 0);
}

void WebPage::PublishScene(int minions, int popups) {
    rf_js_scene(minions, popups);
}

void WebPage::PublishError(const std::string& message) {
    rf_js_error(message.c_str());
}

void WebPage::PublishEnded() {
    rf_js_ended();
}

void WebPage::PublishVisibility(bool hidden) {
    rf_js_visibility(hidden ? 1 : 0);
}

void WebLastingStorage::Persist(std::function<void(const std::string&)> done) {
    WebPage::SyncLastingFolder(std::move(done));
}

void WebPage::OpenInNewTab(std::string_view url) {
    rf_js_open(std::string(url).c_str());
}

bool WebNotifier::Show(uint64_t id, const DesktopNotification& notification) {
    return rf_js_notify(std::string(notification.title).c_str(), std::string(notification.body).c_str(),
                        static_cast<double>(id)) != 0;
}

void WebNotifier::Close(uint64_t id) {
    rf_js_close_notification(static_cast<double>(id));
}

}  // namespace rf::web
