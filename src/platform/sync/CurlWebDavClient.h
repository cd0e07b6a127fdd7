#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/IWebDavClient.h"

namespace rf {

// The desktop's WebDAV client: libcurl on a worker thread of its own, with
// certificate checks on, no redirects followed (they could carry the
// password elsewhere) and plain http:// only to this machine.
class CurlWebDavClient final : public IWebDavClient {
public:
    CurlWebDavClient();
    // Waits for the request running; the rest are dropped unsent.
    ~CurlWebDavClient() override;
    CurlWebDavClient(const CurlWebDavClient&) = delete;
    CurlWebDavClient& operator=(const CurlWebDavClient&) = delete;

    void SetAccount(const DavAccount& account) override;
    void Send(DavRequest request, std::function<void(const DavResponse&)> done) override;
    void Poll() override;
    bool Busy() const override;

    // Gives up on a request that has sent or received nothing for this long.
    static constexpr long kStallSeconds = 20;

    // The blocking core, on any thread.
    static DavResponse Perform(const DavAccount& account, const DavRequest& request);

private:
    struct Job {
        DavAccount account;
        DavRequest request;
        std::function<void(const DavResponse&)> done;
        DavResponse response;
    };
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    DavAccount _account;
    std::deque<Job> _queue;
    std::vector<Job> _finished;
    std::vector<Job> _handing;
    int _inFlight = 0;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace rf
