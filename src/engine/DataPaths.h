#pragma once

#include <filesystem>

namespace rf {

// The per-user data folder that holds the save file and the preferences:
// the override if one was set (the --data-dir flag), else
// $XDG_DATA_HOME/rocket-factory, else $HOME/.local/share/rocket-factory.
class DataPaths {
public:
    // The folder, created on demand. Throws std::runtime_error naming the
    // folder and the reason when it cannot be created or is not a folder.
    static std::filesystem::path DataDir();
    // The folder without touching the disk. Throws std::runtime_error when
    // neither an override nor XDG_DATA_HOME nor HOME gives one.
    static std::filesystem::path Resolve();

    static void SetOverride(const std::filesystem::path& dir);
    static void ClearOverride();
};

}  // namespace rf
