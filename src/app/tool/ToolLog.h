#pragma once

#include <iosfwd>
#include <string_view>

namespace rf {

// Sends the game's warnings and errors (also those of the file worker) to
// `err`, each line led by "COMMAND: "; its development log is dropped, so it
// does not drown a command's output. `err` must outlive the game.
void LogGameWarningsTo(std::ostream& err, std::string_view command);

}  // namespace rf
