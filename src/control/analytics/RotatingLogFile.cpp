/*
 * Appends lines through a stdio handle that Append opens on first use, and moves the file aside
 * when the next line would not fit. _size is the byte count checked against the limit: Open reads
 * it from disk and Append adds what it writes. A null _file means closed, and the next Append then
 * tries Open again.
 */
#include "control/analytics/RotatingLogFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace rf {

RotatingLogFile::RotatingLogFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {}

RotatingLogFile::~RotatingLogFile() {
    CloseFile();
}

std::filesystem::path RotatingLogFile::OldPath() const {
    std::filesystem::path old = _path;
    old += ".1";
    return old;
}

void RotatingLogFile::CloseFile() {
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
}

std::string RotatingLogFile::Open() {
    _file = std::fopen(_path.c_str(), "ab");
    if (!_file) {
        return "cannot open '" + _path.string() + "': " + std::strerror(errno);
    }
    // A file left by an earlier run counts toward the limit.
    std::error_code ec;
    const std::uintmax_t existing = std::filesystem::file_size(_path, ec);
    _size = ec ? 0 : existing;
    return "";
}

std::string RotatingLogFile::Rotate() {
    // Closed first, since Windows refuses to rename a file that this handle still holds open.
    CloseFile();
    std::error_code ec;
    std::filesystem::rename(_path, OldPath(), ec);
    if (ec) {
        // Keep writing to the long file rather than lose lines.
        std::string problem = "cannot move '" + _path.string() + "' aside: " + ec.message();
        // Open takes _size from the long file again, so the next line that does not fit retries
        // the move.
        std::string reopen = Open();
        return reopen.empty() ? problem : reopen;
    }
    return Open();
}

std::string RotatingLogFile::Append(std::string_view line) {
    if (!_file) {
        if (std::string problem = Open(); !problem.empty()) {
            return problem;
        }
    }
    std::string problem;
    // With a limit of 100, 80 bytes plus a line of 20 stay together, while 90 plus 20 rotate
    // first. An empty file takes a line of any length.
    if (_size > 0 && _size + line.size() > _maxBytes) {
        problem = Rotate();
        if (!_file) {
            return problem;
        }
    }
    const std::size_t written = std::fwrite(line.data(), 1, line.size(), _file);
    _size += written;
    if (written != line.size()) {
        return "cannot write to '" + _path.string() + "': " + std::strerror(errno);
    }
    return problem;
}

void RotatingLogFile::Flush() {
    if (_file) {
        std::fflush(_file);
    }
}

}  // namespace rf
