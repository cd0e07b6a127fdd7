/*
 * Gives the method name and the guard header that go out with a WebDAV request.
 */
#include "engine/DavRequestText.h"

namespace rf {

const char* DavRequestText::MethodName(DavRequest::Method method) {
    switch (method) {
        case DavRequest::Method::Get:
            return "GET";
        case DavRequest::Method::Head:
            return "HEAD";
        case DavRequest::Method::Put:
            return "PUT";
        case DavRequest::Method::Copy:
            return "COPY";
        case DavRequest::Method::Move:
            return "MOVE";
        case DavRequest::Method::Delete:
            return "DELETE";
        case DavRequest::Method::MkCol:
            return "MKCOL";
        case DavRequest::Method::PropFind:
            return "PROPFIND";
    }
    // Reached only by a value outside the enum; GET is a method that changes nothing on the
    // server.
    return "GET";
}

std::string DavRequestText::IfHeader(const std::string& base, const DavRequest& request) {
    std::string guard;
    // Base and path are joined as they stand, so one of them must bring the slash: "B/" and
    // "a.txt" give "B/a.txt". The ETag is also used as given, with its quotes already part of it.
    if (!request.sourceEtag.empty()) guard += "<" + base + request.path + "> ([" + request.sourceEtag + "])";
    if (!request.destinationEtag.empty()) {
        if (!guard.empty()) guard += " ";
        guard += "<" + base + request.destination + "> ([" + request.destinationEtag + "])";
    }
    return guard;
}

}  // namespace rf
