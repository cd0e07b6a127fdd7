/*
 * Carries out WebDAV requests with libcurl on one worker thread, one after another, so the caller
 * never waits for the network. Send queues a job, Run takes it and lets Perform do the transfer,
 * and the finished job waits until Poll runs its callback on the thread that calls Poll. The mutex
 * guards the account, the queue, the finished list and the count behind Busy; it is held neither
 * during a transfer nor during a callback. Callbacks therefore arrive only if Poll is called
 * regularly.
 */
#include "platform/sync/CurlWebDavClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/DavRequestText.h"
#include "engine/SyncFolderUrl.h"

namespace rf {

namespace {

// Borrows the request's text, which must outlive the transfer; `at` counts the bytes already
// handed to curl.
struct Upload {
    const std::string* body;
    std::size_t at = 0;
};

// curl calls this until it has the whole body. With room for 16 bytes, a 40 byte body goes out as
// 16, 16 and 8; after that 0 marks the end.
std::size_t ReadBody(char* out, std::size_t size, std::size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, up->body->size() - up->at);
    std::memcpy(out, up->body->data() + up->at, n);
    up->at += n;
    return n;
}

std::size_t WriteBody(char* in, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    // A folder's answers are small; anything past this is not ours.
    constexpr std::size_t kMaxBody = 8u << 20;
    // Taking fewer bytes than offered makes curl abort the transfer, which Perform reports as an
    // error with an empty body.
    if (body->size() + size * count > kMaxBody) return 0;
    body->append(in, size * count);
    return size * count;
}

// Gets one header line per call. The name is matched in lower case because servers vary it, but
// the value is cut from the original line, since an ETag is case-sensitive. `ETag: "Ab1"` yields
// "Ab1" with its quotes kept.
std::size_t ReadHeader(char* in, std::size_t size, std::size_t count, void* user) {
    auto* etag = static_cast<std::string*>(user);
    std::string line(in, size * count);
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.rfind("etag:", 0) == 0) {
        std::string value = line.substr(5);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
        *etag = value;
    }
    // Every line must be reported as fully taken, or curl ends the transfer.
    return size * count;
}

}  // namespace

CurlWebDavClient::CurlWebDavClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _worker = std::thread([this] { Run(); });
}

// Jobs still queued are dropped without their callbacks. A transfer already running is waited for
// by the join, and curl's global state is released only after that.
CurlWebDavClient::~CurlWebDavClient() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    _worker.join();
    curl_global_cleanup();
}

void CurlWebDavClient::SetAccount(const DavAccount& account) {
    std::lock_guard lock(_mutex);
    _account = account;
}

void CurlWebDavClient::Send(DavRequest request, std::function<void(const DavResponse&)> done) {
    {
        std::lock_guard lock(_mutex);
        // The job gets its own copy of the account, so a later SetAccount affects only requests
        // sent after it.
        _queue.push_back({_account, std::move(request), std::move(done), {}});
        ++_inFlight;
    }
    _wake.notify_one();
}

void CurlWebDavClient::Poll() {
    {
        std::lock_guard lock(_mutex);
        if (_finished.empty()) return;
        // Swapping lets the callbacks run without the lock, so they may call Send or Busy
        // themselves.
        _handing.swap(_finished);
    }
    for (Job& job : _handing) {
        {
            std::lock_guard lock(_mutex);
            // Counted down before the callback: inside the last one, Busy already answers false
            // unless something new was sent.
            --_inFlight;
        }
        if (job.done) job.done(job.response);
    }
    _handing.clear();
}

bool CurlWebDavClient::Busy() const {
    std::lock_guard lock(_mutex);
    return _inFlight > 0;
}

void CurlWebDavClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            // Stop is looked at before the queue, so no further job starts once shut-down has
            // begun.
            if (_stop) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        // Runs unlocked, so Send, Poll and Busy stay quick during a long transfer.
        job.response = Perform(job.account, job.request);
        std::lock_guard lock(_mutex);
        _finished.push_back(std::move(job));
    }
}

DavResponse CurlWebDavClient::Perform(const DavAccount& account, const DavRequest& request) {
    DavResponse response;
    const std::string& base = account.folderUrl;
    if (const std::string refused = SyncFolderUrl::Check(base).error; !refused.empty()) {
        response.error = refused;
        return response;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "the network library could not start";
        return response;
    }
    const std::string url = base + request.path;
    // curl keeps pointers to this buffer, the header list and `upload` rather than copies, so they
    // must live until the transfer is over.
    char errors[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    Upload upload{&request.body};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    // Keeps curl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect comes back as its plain 3xx status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    // Gives up when less than one byte per second moves for kStallSeconds. There is no limit on
    // the total time, so a slow but moving transfer may finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "rocket-factory-sync");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.etag);

    switch (request.method) {
        case DavRequest::Method::Get:
            break;
        case DavRequest::Method::Head:
            // Also tells curl to expect no body, which renaming the method alone would not do.
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
            break;
        case DavRequest::Method::Put:
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
            curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
            // With the size known, curl can announce the length up front.
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            headers = curl_slist_append(headers, "Content-Type: text/plain; charset=utf-8");
            break;
        case DavRequest::Method::PropFind:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PROPFIND");
            // Setting a body makes curl build a POST, whose verb the line above replaces. No size
            // is given, so curl measures the text up to its zero byte and does not copy it.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, DavRequestText::kPropFindBody.data());
            headers = curl_slist_append(headers, "Content-Type: application/xml; charset=utf-8");
            headers = curl_slist_append(headers, ("Depth: " + request.depth).c_str());
            break;
        default:
            // The remaining methods go out without a body, only with their verb changed.
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, DavRequestText::MethodName(request.method));
            break;
    }
    if (!request.destination.empty()) {
        // WebDAV wants the full address of the target here, hence the folder's address in front.
        headers = curl_slist_append(headers, ("Destination: " + base + request.destination).c_str());
        headers = curl_slist_append(headers, request.overwrite ? "Overwrite: T" : "Overwrite: F");
    }
    if (const std::string guard = DavRequestText::IfHeader(base, request); !guard.empty())
        headers = curl_slist_append(headers, ("If: " + guard).c_str());
    // No "Expect: 100-continue" pause before an upload.
    headers = curl_slist_append(headers, "Expect:");
    // An entry with nothing after the colon, like "Expect:", removes curl's own header of that
    // name.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    // This means only that an answer arrived: a 404 lands here too, with its status set and
    // `error` empty. Status 0 marks a transfer that failed.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.status = 0;
        // Part of a body may have arrived before the failure; it must not pass for an answer.
        response.body.clear();
        response.error = errors[0] != '\0' ? std::string(errors) : std::string(curl_easy_strerror(code));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace rf
