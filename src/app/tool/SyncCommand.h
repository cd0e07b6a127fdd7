#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace rf {

// `sync`: syncs a data folder with a WebDAV folder once, as the game does
// when it starts and quits, and prints what the folder then holds.
class SyncCommand {
public:
    static int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
};

}  // namespace rf
