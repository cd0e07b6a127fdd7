#pragma once

#include <string>
#include <string_view>

namespace rf {

// Where the analytics writer puts its lines: the rotating log file in the
// game, a recorder in tests. Only the writer's worker thread calls it.
class ILineFile {
public:
    virtual ~ILineFile() = default;
    // Appends one line (its line feed included). Returns what went wrong, or
    // "" when all went well; a line may be written despite a problem (a
    // failed rotation keeps the long file).
    virtual std::string Append(std::string_view line) = 0;
    // Hands what was appended to the operating system.
    virtual void Flush() = 0;
};

}  // namespace rf
