#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "control/analytics/ILineFile.h"

namespace rf {

// A log file kept to a bounded size: a line that would take it past
// `maxBytes` first moves the file to "<name>.1" (replacing the old one), so
// at most two files of about `maxBytes` each exist. Lines are never split
// across the two. A file that cannot be opened is tried again on the next
// line.
class RotatingLogFile final : public ILineFile {
public:
    RotatingLogFile(std::filesystem::path path, std::uintmax_t maxBytes);
    ~RotatingLogFile() override;
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;

    std::string Append(std::string_view line) override;
    void Flush() override;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path OldPath() const;

private:
    std::string Open();
    std::string Rotate();
    void CloseFile();

    std::filesystem::path _path;
    std::uintmax_t _maxBytes;
    std::FILE* _file = nullptr;
    std::uintmax_t _size = 0;
};

}  // namespace rf
