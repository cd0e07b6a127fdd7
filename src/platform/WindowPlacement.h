#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace rf {

// Where the desktop window stood and how big it was (screen points), kept
// between runs in the small file "window.json" in the data folder.
struct WindowPlacement {
    static constexpr int kMinWidth = 200;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxSide = 16384;
    // Positions further out than this are no position at all.
    static constexpr int kMaxOffset = 65536;
    static constexpr const char* kFileName = "window.json";

    int width = 450;
    int height = 975;
    std::optional<int> x;
    std::optional<int> y;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;

    // A display's usable area, screen points.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Whether enough of the window's top (where it is grabbed) lies on one
    // of the displays for the player to drag it back.
    bool IsReachableOn(std::span<const Area> displays) const;
};

struct WindowPlacementLoad {
    // Empty: no file, or a damaged one (then `error` says what is wrong).
    std::optional<WindowPlacement> placement;
    std::string error;
};

// Reads and writes the remembered placement. A missing file is no error; a
// damaged one is reported and left for the next save to replace.
class WindowPlacementFile {
public:
    static std::filesystem::path PathIn(const std::filesystem::path& dataDir) {
        return dataDir / WindowPlacement::kFileName;
    }
    static WindowPlacementLoad Load(const std::filesystem::path& file);
    // Writes a new temporary file beside it (never through a link planted
    // under its name) and renames it over the old one.
    // Returns an error text, empty on success.
    static std::string Save(const std::filesystem::path& file, const WindowPlacement& placement);
};

}  // namespace rf
