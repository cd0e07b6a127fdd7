/*
 * Turns a typed folder address into either a normalised URL or one refusal message. The checks run
 * in order and the first that fails returns, so later steps lean on earlier ones: the scheme must
 * be settled before the host can be cut out, and the host before plain http is judged.
 */
#include "engine/SyncFolderUrl.h"

#include <algorithm>
#include <cctype>

namespace rf {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

SyncFolderUrl Refused(std::string why) {
    return {{}, std::move(why)};
}

}  // namespace

SyncFolderUrl SyncFolderUrl::Check(const std::string& typed) {
    std::string url = typed;
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back()))) url.pop_back();
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front()))) url.erase(0, 1);
    if (url.empty()) return Refused("Enter the address of a WebDAV folder.");
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7f; }))
        return Refused("The folder address has spaces or characters a web address cannot hold.");
    // Only comparisons use the lower-case copy; the result keeps the typed case, since a path may
    // be case-sensitive.
    const std::string lower = Lower(url);
    const bool https = lower.rfind("https://", 0) == 0;
    const bool http = lower.rfind("http://", 0) == 0;
    if (!https && !http) return Refused("The folder address must start with https://.");
    const std::size_t hostStart = https ? 8 : 7;
    const std::size_t hostEnd = std::min(lower.find('/', hostStart), lower.size());
    const std::string authority = lower.substr(hostStart, hostEnd - hostStart);
    if (authority.find('@') != std::string::npos)
        return Refused("Leave the user name and password out of the address: they have their own fields.");
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        // A bracketed IPv6 host has colons of its own, so it must not reach the port cut below.
        // With no "]", npos + 1 wraps to 0 and the host comes out empty, which is refused next.
        host = host.substr(0, host.find(']') + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) return Refused("The folder address has no server name.");
    if (http && host != "localhost" && host != "127.0.0.1")
        return Refused(
            "Plain http:// would send the password unprotected: use https:// (http:// only works for "
            "localhost and 127.0.0.1).");
    if (url.find('?') != std::string::npos || url.find('#') != std::string::npos)
        return Refused("The folder address must not have a ? or # part.");
    if (url.back() != '/') url += '/';
    return {url, {}};
}

}  // namespace rf
