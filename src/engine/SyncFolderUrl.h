#pragma once

#include <string>

namespace rf {

// A WebDAV folder's address as the player typed it, checked before anything
// is sent to it.
struct SyncFolderUrl {
    // The address with one trailing "/" (empty when refused).
    std::string url;
    // Why it is refused (empty when accepted).
    std::string error;

    // https:// anywhere; plain http:// only to this machine (localhost,
    // 127.0.0.1), where nothing crosses a network. No user or password in
    // the address: those have their own fields and never go into a file.
    static SyncFolderUrl Check(const std::string& typed);
};

}  // namespace rf
