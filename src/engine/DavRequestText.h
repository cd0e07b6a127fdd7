#pragma once

#include <string>
#include <string_view>

#include "engine/IWebDavClient.h"

namespace rf {

// What every WebDAV client sends the same way, whatever carries it.
namespace DavRequestText {

// "GET", "PROPFIND", ...
const char* MethodName(DavRequest::Method method);
// The body of a PROPFIND: the ETags only.
inline constexpr std::string_view kPropFindBody =
    "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/></d:prop></d:propfind>";
// The tagged "If" header's value for the request's guards on the folder at
// `base` ("<url> ([\"etag\"]) <destination> ([\"etag\"])"), or empty when
// it has none.
std::string IfHeader(const std::string& base, const DavRequest& request);

}  // namespace DavRequestText

}  // namespace rf
