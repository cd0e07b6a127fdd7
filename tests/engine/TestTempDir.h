/*
 * Gives a test its own directory on disk, created by the constructor and deleted with its contents
 * by the destructor, with helpers to list, write and read files.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace rf::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TestTempDir {
public:
    TestTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with a
        // terminating null.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        _path = buf.data();
    }
    ~TestTempDir() {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which from a
        // destructor would end the program.
        std::filesystem::remove_all(_path, ec);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path)) {
            names.push_back(e.path().filename().string());
        }
        // Directory iteration has no specified order; sorting lets tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static void Write(const std::filesystem::path& p, const std::string& text) {
        // Binary mode keeps line endings as given. Existing contents are replaced.
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path _path;
};

}  // namespace rf::testing
