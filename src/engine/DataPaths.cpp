/*
 * Works out the per-user data folder and creates it when asked for. An override wins over the
 * environment, which is read again on each call instead of being cached. The override is shared by
 * the whole process, so each access to it holds the slot's mutex.
 */
#include "engine/DataPaths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace rf {

namespace {

constexpr const char* kFolderName = "rocket-factory";

struct OverrideSlot {
    std::mutex mutex;
    std::optional<std::filesystem::path> dir;
};

// A function-local static is built on first use, and safely so when several threads arrive
// together.
OverrideSlot& Slot() {
    static OverrideSlot slot;
    return slot;
}

std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path p(value);
    // Relative values are invalid by the XDG rules and would depend on the
    // working folder.
    if (!p.is_absolute()) {
        return std::nullopt;
    }
    return p;
}

}  // namespace

std::filesystem::path DataPaths::Resolve() {
    {
        auto& slot = Slot();
        std::lock_guard lock(slot.mutex);
        if (slot.dir) {
            // Returns a copy made under the lock, so a later SetOverride cannot change it in the
            // caller's hands.
            return *slot.dir;
        }
    }
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) {
        return *xdg / kFolderName;
    }
    // Also reached when XDG_DATA_HOME is relative: with "data" there and HOME at /home/me, the
    // result is /home/me/.local/share/rocket-factory.
    if (auto home = AbsoluteEnv("HOME")) {
        return *home / ".local" / "share" / kFolderName;
    }
    throw std::runtime_error(
        "cannot find the data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; pass --data-dir");
}

std::filesystem::path DataPaths::DataDir() {
    std::filesystem::path dir = Resolve();
    std::error_code ec;
    // The error_code overloads report a missing folder as false instead of throwing.
    if (std::filesystem::is_directory(dir, ec)) {
        return dir;
    }
    if (std::filesystem::exists(dir, ec)) {
        throw std::runtime_error("data folder '" + dir.string() + "' exists but is not a folder");
    }
    std::filesystem::create_directories(dir, ec);
    // Looks at the folder itself, not at what create_directories returned, which is false without
    // an error when another process made the folder first.
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("cannot create data folder '" + dir.string() +
                                 "': " + (ec ? ec.message() : std::string("not a folder")));
    }
    return dir;
}

void DataPaths::SetOverride(const std::filesystem::path& dir) {
    if (dir.empty()) {
        throw std::invalid_argument("the data folder given is empty");
    }
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // Made absolute now so a later change of the working folder cannot move it.
    slot.dir = std::filesystem::absolute(dir);
}

void DataPaths::ClearOverride() {
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.dir.reset();
}

}  // namespace rf
