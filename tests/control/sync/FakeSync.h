#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "control/sync/IProgressSet.h"
#include "engine/IWebDavClient.h"
#include "engine/Log.h"

namespace rf::test {

// The log's lines to standard error again, after a test that caught them.
inline void LogToStderr() {
    Log::SetSink([](LogLevel, std::string_view message) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    });
}

// A WebDAV folder in memory, with the semantics sync relies on: ETags that
// change with every write, guarded copies and moves, Overwrite. Answers
// arrive on the next Poll, as a real client's would. `fail` can cut any
// request (status 0) or answer with a status of its choosing.
class FakeDav final : public IWebDavClient {
public:
    std::map<std::string, std::pair<std::string, std::string>> files;  // path -> (body, etag)
    std::vector<std::string> folders{""};
    std::vector<DavRequest> sent;
    DavAccount account;
    // Return a status to answer with instead (0: no connection), or -1.
    std::function<int(const DavRequest&)> fail;
    // Runs before a request is served: another device's write in between.
    std::function<void(const DavRequest&)> before;
    std::string password = "app-pass";

    void Write(const std::string& path, const std::string& body) {
        files[path] = {body, "\"e" + std::to_string(++_etags) + "\""};
    }
    std::string Body(const std::string& path) const {
        auto it = files.find(path);
        return it == files.end() ? std::string() : it->second.first;
    }
    std::string Etag(const std::string& path) const {
        auto it = files.find(path);
        return it == files.end() ? std::string() : it->second.second;
    }

    void SetAccount(const DavAccount& a) override { account = a; }
    void Send(DavRequest request, std::function<void(const DavResponse&)> done) override {
        _queue.emplace_back(std::move(request), std::move(done));
    }
    void Poll() override {
        auto queue = std::move(_queue);
        _queue.clear();
        for (auto& [request, done] : queue) done(Serve(request));
    }
    bool Busy() const override { return !_queue.empty(); }

private:
    DavResponse Serve(const DavRequest& r) {
        sent.push_back(r);
        if (before) before(r);
        if (fail) {
            const int status = fail(r);
            if (status == 0) return {0, {}, {}, "Connection reset by peer"};
            if (status > 0) return {status, {}, {}, {}};
        }
        if (account.password != password) return {401, {}, {}, {}};
        using M = DavRequest::Method;
        const bool exists = files.count(r.path) > 0;
        if (!r.sourceEtag.empty() && (!exists || Etag(r.path) != r.sourceEtag)) return {412, {}, {}, {}};
        if (!r.destinationEtag.empty() && Etag(r.destination) != r.destinationEtag) return {412, {}, {}, {}};
        switch (r.method) {
            case M::Get:
            case M::Head:
                if (!exists) return {404, {}, {}, {}};
                return {200, Etag(r.path), r.method == M::Get ? Body(r.path) : std::string(), {}};
            case M::Put:
                Write(r.path, r.body);
                return {201, Etag(r.path), {}, {}};
            case M::Copy:
            case M::Move: {
                if (!exists) return {404, {}, {}, {}};
                if (files.count(r.destination) && !r.overwrite) return {412, {}, {}, {}};
                const std::string body = Body(r.path);
                if (r.method == M::Move) files.erase(r.path);
                Write(r.destination, body);
                return {201, {}, {}, {}};
            }
            case M::Delete:
                files.erase(r.path);
                return {204, {}, {}, {}};
            case M::MkCol:
                for (const auto& f : folders)
                    if (f == r.path) return {405, {}, {}, {}};
                folders.push_back(r.path);
                return {201, {}, {}, {}};
            case M::PropFind: {
                std::string xml = "<d:multistatus><d:response><d:href>/dav/" + r.path + "</d:href></d:response>";
                for (const auto& [path, file] : files)
                    if (path.rfind(r.path, 0) == 0 && path != r.path)
                        xml += "<d:response><d:href>/dav/" + path + "</d:href></d:response>";
                return {207, {}, xml + "</d:multistatus>", {}};
            }
        }
        return {500, {}, {}, {}};
    }
    std::vector<std::pair<DavRequest, std::function<void(const DavResponse&)>>> _queue;
    int _etags = 0;
};

// Progress as a plain text: "factory:<cash>" is a valid one. Its reads come
// back on the next Pump, as the save's worker's do.
class FakeProgress final : public IProgressSet {
public:
    std::string text;
    std::vector<std::string> backups;
    double played = 0.0;

    void ReadText(std::function<void(const std::string&, const std::string&)> done) override {
        _reads.push_back(std::move(done));
    }
    void Pump() {
        auto reads = std::move(_reads);
        _reads.clear();
        for (auto& done : reads) done(text, {});
    }
    ProgressCheck Check(std::string_view t) const override {
        ProgressCheck check;
        if (t.rfind("factory:", 0) != 0) {
            check.error = "This is not a Rocket Factory save, or it is damaged.";
            return check;
        }
        check.ok = true;
        check.summary.cash = std::string(t.substr(8));
        return check;
    }
    std::string Apply(const std::string& t) override {
        backups.push_back(text);
        text = t;
        return {};
    }
    double SecondsPlayed() const override { return played; }

private:
    std::vector<std::function<void(const std::string&, const std::string&)>> _reads;
};

}  // namespace rf::test
