/*
 * Sends WebDAV requests through the browser's fetch, one at a time, and holds the results until
 * Poll runs their callbacks. Send queues a job, SendNext starts the front one, and the script's
 * answer returns through rf_web_dav_answer to gClient, where Answer moves the job to _finished and
 * starts the next. _sending and _sentId tie an answer to the job at the front of _queue.
 */
#include "platform/web/FetchWebDavClient.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "engine/DavRequestText.h"
#include "engine/SyncFolderUrl.h"

namespace rf::web {

namespace {

// The one client of the page, for the answers the page's script delivers.
FetchWebDavClient* gClient = nullptr;

// clang-format off
// One request through the page's fetch; the answer comes back by number.
// The password only goes into the Authorization header (no cookies, no
// browser login dialog: credentials "omit"); nothing is cached, redirects
// are answers, not followed.
EM_JS(void, rf_js_dav_fetch, (int id, const char* method, const char* url, const char* user, const char* password,
                              const char* headers, const char* body, int length, int timeoutMs), {
    var answer = function(status, etag, text, error) {
        // These heap copies live only for the call below, which makes its own strings from them. A
        // null error pointer marks a real answer from the server.
        var e = stringToNewUTF8(etag || "");
        var t = stringToNewUTF8(text || "");
        var r = error ? stringToNewUTF8(error) : 0;
        Module._rf_web_dav_answer(id, status, e, t, r);
        _free(e);
        _free(t);
        if (r) _free(r);
    };
    var seconds = Math.round(timeoutMs / 1000);
    try {
        var h = {};
        UTF8ToString(headers).split("\n").forEach(function(line) {
            // "Depth: 1" becomes h["Depth"] = "1". Only the first ": " splits, so a value may hold
            // another, and the empty piece after the last newline is skipped.
            var at = line.indexOf(": ");
            if (at > 0) h[line.slice(0, at)] = line.slice(at + 2);
        });
        // Basic authentication of UTF-8 names, as servers read it.
        var bytes = new TextEncoder().encode(UTF8ToString(user) + ":" + UTF8ToString(password));
        var binary = "";
        // btoa accepts only characters up to 255, so each UTF-8 byte becomes one character: "é"
        // goes in as 195 and 169.
        for (var i = 0; i < bytes.length; i++) binary += String.fromCharCode(bytes[i]);
        h["Authorization"] = "Basic " + btoa(binary);
        var verb = UTF8ToString(method);
        var init = { method: verb, headers: h, credentials: "omit", cache: "no-store", redirect: "manual",
                     mode: "cors" };
        // slice copies the bytes, as the C++ string behind them is gone once SendNext returns. An
        // empty PUT still gets a body; other empty requests get none, since fetch refuses one on
        // GET.
        if (length > 0 || verb === "PUT") init.body = HEAPU8.slice(body, body + length);
        var controller = typeof AbortController === "function" ? new AbortController() : null;
        if (controller) init.signal = controller.signal;
        var late = false;
        // The timer is cleared only after the whole body is read, so a stalled body counts as late
        // too.
        var timer = setTimeout(function() { late = true; if (controller) controller.abort(); }, timeoutMs);
        fetch(UTF8ToString(url), init).then(function(response) {
            if (response.type === "opaqueredirect") {
                clearTimeout(timer);
                answer(0, "", "", "the server answered with a redirect, which is not followed (the password goes " +
                       "to the folder's own address only)");
                return;
            }
            return response.text().then(function(text) {
                clearTimeout(timer);
                // A folder's answers are small; anything past this is not ours.
                if (text.length > 8 * 1024 * 1024) {
                    answer(0, "", "", "the server's answer is too large for a sync folder");
                    return;
                }
                // An HTTP failure such as 404 also ends here, with its status and no error. Across
                // origins the ETag is readable only if the server exposes it, and is passed as
                // empty otherwise.
                answer(response.status, response.headers.get("ETag") || "", text, null);
            });
        }).catch(function() {
            clearTimeout(timer);
            // The page is not told why a request failed: say what it can be.
            answer(0, "", "", late ? "no answer in " + seconds + " s" :
                   "no answer from the server (offline, refused, a certificate this browser does not trust, " +
                   "or the server does not allow this page's origin)");
        });
    } catch (e) {
        answer(0, "", "", "the browser refused the request: " + (e && e.message || e));
    }
});
// clang-format on

}  // namespace

FetchWebDavClient::FetchWebDavClient() {
    gClient = this;
}

FetchWebDavClient::~FetchWebDavClient() {
    // A newer client may have taken over gClient, and it must keep getting its answers.
    if (gClient == this) gClient = nullptr;
}

void FetchWebDavClient::SetAccount(const DavAccount& account) {
    _account = account;
}

void FetchWebDavClient::Send(DavRequest request, std::function<void(const DavResponse&)> done) {
    // The account is copied into the job, so a later SetAccount changes only requests sent after
    // it.
    _queue.push_back({_account, std::move(request), std::move(done), {}});
    SendNext();
}

void FetchWebDavClient::SendNext() {
    if (_sending || _queue.empty()) return;
    const Job& job = _queue.front();
    const std::string& base = job.account.folderUrl;
    if (const std::string refused = SyncFolderUrl::Check(base).error; !refused.empty()) {
        DavResponse response;
        response.error = refused;
        // Answer ignores an id that is not being sent, so a refused address takes a number like a
        // real request. Answer then moves the job away, and `job` must not be used after it.
        _sending = true;
        _sentId = ++_id;
        Answer(_sentId, std::move(response));
        return;
    }
    const DavRequest& request = job.request;
    const std::string url = base + request.path;
    std::string headers;
    std::string body = request.body;
    switch (request.method) {
        case DavRequest::Method::Put:
            headers += "Content-Type: text/plain; charset=utf-8\n";
            break;
        case DavRequest::Method::PropFind:
            body = DavRequestText::kPropFindBody;
            headers += "Content-Type: application/xml; charset=utf-8\nDepth: " + request.depth + "\n";
            break;
        default:
            break;
    }
    if (!request.destination.empty()) {
        headers += "Destination: " + base + request.destination + "\n";
        headers += request.overwrite ? "Overwrite: T\n" : "Overwrite: F\n";
    }
    if (const std::string guard = DavRequestText::IfHeader(base, request); !guard.empty())
        headers += "If: " + guard + "\n";
    // Set before the call: if fetch throws at once, the script answers from inside
    // rf_js_dav_fetch, and Answer would drop that answer without a matching id.
    _sending = true;
    _sentId = ++_id;
    rf_js_dav_fetch(_sentId, DavRequestText::MethodName(request.method), url.c_str(), job.account.user.c_str(),
                    job.account.password.c_str(), headers.c_str(), body.data(), static_cast<int>(body.size()),
                    kTimeoutSeconds * 1000);
}

void FetchWebDavClient::Answer(int id, DavResponse response) {
    // The job leaves the queue with its first answer; a repeated or outdated one no longer matches
    // and is dropped.
    if (!_sending || id != _sentId || _queue.empty()) return;
    Job job = std::move(_queue.front());
    _queue.erase(_queue.begin());
    job.response = std::move(response);
    _finished.push_back(std::move(job));
    _sending = false;
    SendNext();
}

void FetchWebDavClient::Answered() {
    if (_onAnswer) _onAnswer();
}

void FetchWebDavClient::Poll() {
    if (_finished.empty()) return;
    // Callbacks may call Send, which can add to _finished at once when the address is refused.
    // Swapping first keeps the list being walked unchanged, and such results wait for the next
    // Poll.
    _handing.swap(_finished);
    for (Job& job : _handing)
        if (job.done) job.done(job.response);
    _handing.clear();
}

bool FetchWebDavClient::Busy() const {
    // The request on its way stays at the front of _queue until answered, so it is counted here
    // without looking at _sending.
    return !_queue.empty() || !_finished.empty() || !_handing.empty();
}

}  // namespace rf::web

extern "C" {

// Called by the page's script with a request's answer; `error` is null when
// the server answered.
EMSCRIPTEN_KEEPALIVE void rf_web_dav_answer(int id, int status, const char* etag, const char* body, const char* error) {
    if (rf::web::gClient == nullptr) return;
    rf::DavResponse response;
    response.status = status;
    response.etag = etag != nullptr ? etag : "";
    response.body = body != nullptr ? body : "";
    if (error != nullptr) response.error = error;
    rf::web::gClient->Answer(id, std::move(response));
    // Comes after Answer, so the result is already in _finished if the listener calls Poll.
    rf::web::gClient->Answered();
}

}  // extern "C"
