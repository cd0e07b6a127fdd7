#pragma once

#include <functional>
#include <string>

namespace rf {

// One request to a WebDAV folder. Paths are relative to the folder's URL.
struct DavRequest {
    enum class Method { Get, Head, Put, Copy, Move, Delete, MkCol, PropFind };
    Method method = Method::Get;
    std::string path;
    std::string body;
    // Copy and Move: the target, relative to the folder too.
    std::string destination;
    bool overwrite = false;
    // Guards: the request's own resource, and the destination of a Copy or
    // Move, must still have these ETags. Sent as tagged "If" headers, which
    // servers also check for the weak ETags they give files just written
    // (an "If-Match" never matches those).
    std::string sourceEtag;
    std::string destinationEtag;
    // PropFind: "0" (the resource) or "1" (a folder's entries too).
    std::string depth = "0";
};

struct DavResponse {
    // The HTTP status; 0 when no answer came (no connection, cut off, bad
    // certificate): `error` then says why.
    int status = 0;
    std::string etag;
    std::string body;
    std::string error;
};

// Where the folder is and who asks. The password never leaves the client.
struct DavAccount {
    std::string folderUrl;
    std::string user;
    std::string password;
};

// A WebDAV folder reached over the network. Requests run off the main
// thread, one after another; `done` is called on the main thread from Poll.
class IWebDavClient {
public:
    virtual ~IWebDavClient() = default;
    virtual void SetAccount(const DavAccount& account) = 0;
    virtual void Send(DavRequest request, std::function<void(const DavResponse&)> done) = 0;
    // Main thread, once a frame: hands over what has finished.
    virtual void Poll() = 0;
    // Requests sent and not yet handed over.
    virtual bool Busy() const = 0;
};

// Where the app password is kept.
class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // Empty when none is stored.
    virtual std::string Load(const std::string& account) = 0;
    // An empty text on success, else why it could not be kept.
    virtual std::string Store(const std::string& account, const std::string& secret) = 0;
    // For the settings screen: where the password is kept.
    virtual std::string Where() const = 0;
};

}  // namespace rf
