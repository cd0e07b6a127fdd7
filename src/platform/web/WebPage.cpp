/*
 * Connects the game to its web page: lasting storage in IndexedDB, text entry, downloads,
 * notifications and values published for scripts to read. C++ methods call the EM_JS functions,
 * which mostly write to the window.rocketFactory object and create it when it is missing. Requests
 * that finish later leave a callback in Pending or Asked under a number; the script passes that
 * number to rf_web_answer or rf_web_text, which takes the callback out and runs it. The callback
 * must be in its map before the script is called, as an answer can come before that call returns.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace rf::web {

namespace {

// Answers the page's script delivers later, by number.
std::map<int, std::function<void(const std::string&)>>& Pending() {
    static std::map<int, std::function<void(const std::string&)>> pending;
    return pending;
}

// The text boxes open, by number.
std::map<int, std::function<void(std::optional<std::string>)>>& Asked() {
    static std::map<int, std::function<void(std::optional<std::string>)>> asked;
    return asked;
}

// Numbers start at 1 and are not reused while the page runs, so an old answer cannot reach a newer
// callback.
int Hold(std::function<void(const std::string&)> done) {
    static int next = 1;
    const int id = next++;
    Pending().emplace(id, std::move(done));
    return id;
}

}  // namespace

// The last 0 makes the call return at once instead of never, so the caller's code after it still
// runs. `frame` is called with a null argument.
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
    // Erased before the call, so the callback may start another storage request, and a second
    // answer with this number is ignored. Success arrives as an empty string.
    pending.erase(it);
    if (done) done(error == nullptr ? std::string() : std::string(error));
}

// Called by the page's script when a text box closes: `text` is null when
// the player cancelled.
EMSCRIPTEN_KEEPALIVE void rf_web_text(int id, const char* text) {
    auto& asked = rf::web::Asked();
    auto it = asked.find(id);
    if (it == asked.end()) return;
    auto done = std::move(it->second);
    asked.erase(it);
    // An empty text is still an answer: a confirmed empty box gives "", and only a null pointer
    // gives nullopt.
    if (done) done(text == nullptr ? std::nullopt : std::optional<std::string>(text));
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
        // The error may be an exception, a DOM error or plain text; its message is used when it
        // has one. Success leaves the pointer null.
        var text = error ? String(error && error.message || error) : null;
        var ptr = text ? stringToNewUTF8(text) : 0;
        Module._rf_web_answer(id, ptr);
        if (ptr) _free(ptr);
    };
    var lasting = Module.rfLasting = Module.rfLasting || { mount: null, known: new Map() };
    // Every file and folder under the mount with its time stamp.
    var walk = function(dir, out) {
        // Folders are listed as well as entered, so that empty ones are stored too. Without
        // skipping "." and ".." the walk would never end.
        FS.readdir(dir).forEach(function(name) {
            if (name === "." || name === "..") return;
            var path = dir + "/" + name;
            var stat = FS.stat(path);
            // Kept as a number of milliseconds, because two Date objects for the same moment would
            // not be equal under ===.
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
            // true loads from IndexedDB into memory, false writes the other way. Loading ends
            // later, so the answer is given in the callback and not here.
            FS.syncfs(true, function(error) {
                if (!error) {
                    lasting.mount = path;
                    // What was just loaded counts as stored already, so the first store writes
                    // only what changed since. If loading fails, mount stays null and later stores
                    // go through syncfs.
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
            // A file known at 1000 and still at 1000 is skipped; at 2000 it is put again. A new
            // file has no known time, so it never matches.
            if (lasting.known.get(file) === time) return;
            // The put has to be issued before the commit below, since a committed transaction
            // takes no further requests.
            IDBFS.loadLocalEntry(file, function(error, entry) {
                if (!error) store.put(entry, file);
            });
        });
        lasting.known.forEach(function(time, file) {
            if (!now.has(file)) store.delete(file);
        });
        // Updated before the transaction ends, so a store started meanwhile compares with this
        // one. If the transaction fails, the map is emptied and the next store puts every file
        // present again.
        lasting.known = now;
        // Success is told only when the transaction is complete, not when the puts are issued. A
        // failed request fires error and then abort; the second answer finds its number gone and
        // does nothing.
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

// With noopener, window.open returns null even when the tab opens, so the second step matters only
// where that option is ignored.
EM_JS(void, rf_js_open, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    if (w) w.opener = null;
});

// The bytes are copied by length, so the text may hold zero bytes and may be freed once this
// returns. Each download is also noted with its name and size in the page's list.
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

// The sample is published beside the code, so a script can check the text shown as well as the
// language chosen.
EM_JS(void, rf_js_language, (const char* code, const char* sample), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.language = { code: UTF8ToString(code), sample: UTF8ToString(sample) };
});

EM_JS(double, rf_js_css_width, (), { return window.innerWidth; });
EM_JS(double, rf_js_css_height, (), { return window.innerHeight; });
// Device pixels for one CSS pixel: a window 800 wide at a ratio of 2 covers 1600 device pixels. 1
// is used when the browser gives none.
EM_JS(double, rf_js_ratio, (), { return window.devicePixelRatio || 1; });

// The scene name is replaced at each call, but the ready event fires only at the first.
EM_JS(void, rf_js_ready, (const char* scene), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.scene = UTF8ToString(scene);
    if (!game.ready) {
        // Set before the event goes out, so its listeners already find ready, readyAt and the
        // scene.
        game.ready = true;
        game.readyAt = performance.now();
        document.dispatchEvent(new CustomEvent("rocketfactory-ready"));
    }
});

// Seconds come in and milliseconds are kept: 0.016 becomes 16. count goes on rising while the two
// lists lose their oldest entry together, so the same index in both stays the same frame.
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

// The counter rises with each call, so a script can notice a hide and show that both happened
// between two looks.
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

// The message is stored first, so that listeners of the event can read it.
EM_JS(void, rf_js_error, (const char* message), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.error = UTF8ToString(message);
    document.dispatchEvent(new CustomEvent("rocketfactory-error"));
});

EM_JS(void, rf_js_ended, (), {
    (window.rocketFactory = window.rocketFactory || {}).ended = true;
});

// choosing is worked out from `here`: any text there means a choice between the two sides is open,
// an empty one means none.
EM_JS(void, rf_js_sync, (const char* status, int busy, const char* here, const char* remote), {
    var game = window.rocketFactory = window.rocketFactory || {};
    var h = UTF8ToString(here);
    game.sync = { status: UTF8ToString(status), busy: !!busy, choosing: h !== "", here: h,
                  remote: UTF8ToString(remote) };
});

// The names must be valid JSON, or JSON.parse throws and the previous value stays. The texts are
// passed on as they are.
EM_JS(void, rf_js_storage_texts, (const char* names, const char* texts), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.storage = { files: JSON.parse(UTF8ToString(names)), texts: UTF8ToString(texts) };
});

// The string is allocated here and the caller must free it. It is empty when the page asks for
// nothing, and the request is not cleared, so it is returned again until the page changes it.
EM_JS(char*, rf_js_locate_request, (), {
    var game = window.rocketFactory || {};
    return stringToNewUTF8(String(game.locate || ""));
});

// The count rises only after the digest has been parsed, so a script can tell a fresh digest from
// an old one with the same content.
EM_JS(void, rf_js_factory, (const char* digest), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.factory = JSON.parse(UTF8ToString(digest));
    game.factoryCount = (game.factoryCount || 0) + 1;
});

// Null tells a script that the thing was looked for and not found, whatever coordinates were
// passed.
EM_JS(void, rf_js_located, (int found, double x, double y, const char* text), {
    var game = window.rocketFactory = window.rocketFactory || {};
    game.located = found ? { x: x, y: y, text: UTF8ToString(text) } : null;
});

// A platform of "Win32" gives "browser on Win32"; with none known it is just "browser". The caller
// frees the string.
EM_JS(char*, rf_js_device_name, (), {
    var where = navigator.userAgentData && navigator.userAgentData.platform || navigator.platform || "";
    return stringToNewUTF8(where ? "browser on " + where : "browser");
});

// A form over the canvas: the label, the field and two buttons. Its keys
// stay in the form (the game's own keys would take them otherwise); Enter
// takes the text, Escape or Cancel closes it unchanged. Only one is open:
// a new one cancels the old.
EM_JS(void, rf_js_ask_text, (int id, const char* label, int secret, const char* current, const char* okText,
                             const char* cancelText), {
    var open = document.getElementById("rf-text-entry");
    if (open && open.rfCancel) open.rfCancel();
    var form = document.createElement("form");
    form.id = "rf-text-entry";
    form.setAttribute("autocomplete", "off");
    form.style.cssText = "position:fixed;inset:0;display:flex;align-items:center;justify-content:center;" +
        "background:rgba(10,16,36,0.55);z-index:10;margin:0";
    var panel = document.createElement("div");
    panel.style.cssText = "background:#fff3dc;color:#5d3418;border-radius:14px;padding:18px;" +
        "width:min(90vw,440px);box-sizing:border-box;font:600 18px system-ui,sans-serif";
    var name = document.createElement("label");
    name.textContent = UTF8ToString(label);
    name.htmlFor = "rf-text-entry-field";
    var field = document.createElement("input");
    field.id = "rf-text-entry-field";
    field.type = secret ? "password" : "text";
    field.value = UTF8ToString(current);
    field.setAttribute("autocapitalize", "none");
    field.setAttribute("autocorrect", "off");
    field.spellcheck = false;
    field.autocomplete = secret ? "new-password" : "off";
    field.style.cssText = "display:block;width:100%;box-sizing:border-box;margin:10px 0 14px;padding:10px;" +
        "font:16px system-ui,sans-serif;border:2px solid #8d6e63;border-radius:8px;background:#fff;color:#222";
    var row = document.createElement("div");
    row.style.cssText = "display:flex;gap:12px;justify-content:flex-end";
    var button = function(text, type) {
        var b = document.createElement("button");
        // The type decides what Enter does: it submits the form through the "submit" button, while
        // a plain "button" acts only on its own click.
        b.type = type;
        b.textContent = text;
        b.style.cssText = "font:600 18px system-ui,sans-serif;padding:10px 18px;border-radius:8px;border:0;" +
            "background:#e65100;color:#fff;min-width:96px";
        return b;
    };
    var cancel = button(UTF8ToString(cancelText), "button");
    var ok = button(UTF8ToString(okText), "submit");
    cancel.id = "rf-text-entry-cancel";
    ok.id = "rf-text-entry-ok";
    row.appendChild(cancel);
    row.appendChild(ok);
    panel.appendChild(name);
    panel.appendChild(field);
    panel.appendChild(row);
    form.appendChild(panel);
    var done = false;
    var finish = function(text) {
        // A box answers once, whichever of the buttons, keys or a newer box closes it first.
        if (done) return;
        done = true;
        // Removed before the answer, so a callback that opens another box does not find this one
        // still there.
        form.remove();
        // Compared with null and not just tested, because an empty text must reach C++ as an empty
        // string and not as a cancel.
        var ptr = text === null ? 0 : stringToNewUTF8(text);
        Module._rf_web_text(id, ptr);
        if (ptr) _free(ptr);
    };
    form.rfCancel = function() { finish(null); };
    ["keydown", "keyup", "keypress"].forEach(function(type) {
        form.addEventListener(type, function(e) {
            // Stopped at the form, after the field has had the key, so typing still works but
            // listeners further out on the page do not see it.
            e.stopPropagation();
            if (type === "keydown" && e.key === "Escape") finish(null);
        });
    });
    form.addEventListener("submit", function(e) { e.preventDefault(); finish(field.value); });
    cancel.addEventListener("click", function() { finish(null); });
    document.body.appendChild(form);
    field.focus();
});

// Permission is only checked here, not asked for. The result is 1 when the notification was
// created and 0 otherwise.
EM_JS(int, rf_js_notify, (const char* title, const char* body, double id), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    var game = window.rocketFactory = window.rocketFactory || {};
    game.notifications = game.notifications || {};
    try {
        // Kept by id so that it can be closed later. The tag makes a second one with the same id
        // replace the first on screen. Some mobile browsers throw here, which counts as not shown.
        game.notifications[id] = new Notification(UTF8ToString(title), { body: UTF8ToString(body), tag: "rf-" + id });
        return 1;
    } catch (e) {
        return 0;
    }
});

// An id that was never shown or is already closed does nothing.
EM_JS(void, rf_js_close_notification, (double id), {
    var game = window.rocketFactory || {};
    var n = game.notifications && game.notifications[id];
    if (n) { n.close(); delete game.notifications[id]; }
});
// clang-format on

}  // namespace

// `ready` gets an empty string once the folder's files are loaded, or the error. Files kept from
// earlier visits are not there before that.
void WebPage::MountLastingFolder(const std::string& folder, std::function<void(const std::string&)> ready) {
    rf_js_storage(folder.c_str(), Hold(std::move(ready)));
}

void WebPage::SyncLastingFolder(std::function<void(const std::string&)> done) {
    // The null folder is what selects storing instead of mounting.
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
    // A string_view need not end in a zero byte, which the script needs to find the end, so it is
    // copied into a string that lives until the call returns.
    rf_js_ready(std::string(scene).c_str());
}

void WebPage::PublishFrame(double workSeconds, double frameSeconds, int canvasWidth, int canvasHeight) {
    rf_js_frame(workSeconds, frameSeconds, canvasWidth, canvasHeight);
}

std::vector<std::string> WebPage::Languages() {
    // A list longer than 511 bytes is cut there, and the last tag may then be incomplete. The
    // script always writes the closing zero.
    char buffer[512] = {};
    rf_js_languages(buffer, sizeof buffer);
    std::vector<std::string> tags;
    std::string_view rest = buffer;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // "de-DE\n\nen" gives "de-DE" and "en": the empty line has its newline at 0 and is
        // skipped. The last tag has no newline, so substr takes all that is left and the loop
        // ends.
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

void WebPage::PublishSync(const std::string& status, bool busy, const std::string& here, const std::string& remote) {
    rf_js_sync(status.c_str(), busy ? 1 : 0, here.c_str(), remote.c_str());
}

void WebPage::PublishStorage(const std::string& namesJson, const std::string& texts) {
    rf_js_storage_texts(namesJson.c_str(), texts.c_str());
}

std::string WebPage::LocateRequest() {
    char* path = rf_js_locate_request();
    // Copied before the free. std::free fits because stringToNewUTF8 allocates with malloc.
    std::string out(path);
    std::free(path);
    return out;
}

void WebPage::PublishLocated(bool found, double x, double y, const std::string& text) {
    rf_js_located(found ? 1 : 0, x, y, text.c_str());
}

void WebPage::PublishFactory(const std::string& digest) {
    rf_js_factory(digest.c_str());
}

void WebPage::AskText(const std::string& label, bool secret, const std::string& current, const std::string& ok,
                      const std::string& cancel, std::function<void(std::optional<std::string>)> done) {
    static int next = 1;
    const int id = next++;
    // Must be in the map before the box opens. If another box is still open, opening this one
    // cancels it, and its callback runs with nullopt before AskText returns.
    Asked().emplace(id, std::move(done));
    rf_js_ask_text(id, label.c_str(), secret ? 1 : 0, current.c_str(), ok.c_str(), cancel.c_str());
}

std::string WebPage::DeviceName() {
    char* name = rf_js_device_name();
    std::string out(name);
    std::free(name);
    return out;
}

void WebLastingStorage::Persist(std::function<void(const std::string&)> done) {
    WebPage::SyncLastingFolder(std::move(done));
}

void WebPage::OpenInNewTab(std::string_view url) {
    rf_js_open(std::string(url).c_str());
}

bool WebNotifier::Show(uint64_t id, const DesktopNotification& notification) {
    // The id goes over as a double, as an int would cut it to 32 bits. Whole numbers are exact up
    // to 2^53, and Close converts in the same way, so both reach the same entry.
    return rf_js_notify(std::string(notification.title).c_str(), std::string(notification.body).c_str(),
                        static_cast<double>(id)) != 0;
}

void WebNotifier::Close(uint64_t id) {
    rf_js_close_notification(static_cast<double>(id));
}

}  // namespace rf::web
