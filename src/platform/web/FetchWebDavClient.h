#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/IWebDavClient.h"

namespace rf::web {

// The browser's WebDAV client: the page's fetch, which runs beside the
// page's script and answers later, so the frame never waits. The answers
// are handed over in Poll, as the desktop's worker thread does. Requests go
// one after another, as there; redirects are not followed (they could carry
// the password elsewhere) and certificates are the browser's to check.
class FetchWebDavClient final : public IWebDavClient {
public:
    FetchWebDavClient();
    // Requests still out are forgotten: their answers find nobody.
    ~FetchWebDavClient() override;
    FetchWebDavClient(const FetchWebDavClient&) = delete;
    FetchWebDavClient& operator=(const FetchWebDavClient&) = delete;

    void SetAccount(const DavAccount& account) override;
    void Send(DavRequest request, std::function<void(const DavResponse&)> done) override;
    void Poll() override;
    bool Busy() const override;

    // Called (outside any frame) whenever an answer has come in, for a page
    // that is hidden and draws no frames.
    void SetOnAnswer(std::function<void()> onAnswer) { _onAnswer = std::move(onAnswer); }

    // Gives up on a request that has not been answered in this long.
    static constexpr int kTimeoutSeconds = 30;

    // The page's script hands an answer back here, then says so.
    void Answer(int id, DavResponse response);
    void Answered();

private:
    struct Job {
        DavAccount account;
        DavRequest request;
        std::function<void(const DavResponse&)> done;
        DavResponse response;
    };
    void SendNext();

    DavAccount _account;
    int _id = 0;
    std::vector<Job> _queue;
    bool _sending = false;
    int _sentId = 0;
    std::vector<Job> _finished;
    std::vector<Job> _handing;
    std::function<void()> _onAnswer;
};

}  // namespace rf::web
