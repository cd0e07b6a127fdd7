#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "numbers/LargeNumber.h"

namespace rf {

struct GameSettings;

// What a save text holds, for the question before it replaces the game.
struct SavePreview {
    bool ok = false;
    // Why it cannot be used (not ok): names what is wrong.
    std::string error;
    // The text as it is stored: surrounding blanks and line breaks removed.
    std::string text;
    LargeNumber cash;
    int lines = 0;
    // Rocket stages finished.
    int rocketStages = 0;
};

// Moving a game between machines as its save text (the enciphered line of
// the save file): the file an export writes, and the checks an import makes
// before anything is replaced.
namespace SaveTransfer {

// Deciphers, reads and checks a text as the loader would. A damaged text,
// or one from another game (another pass phrase), is refused with a message.
SavePreview Preview(std::string_view text, std::string_view passPhrase, int64_t now,
                    const GameSettings* settings = nullptr);

// "rocket-factory-save-2026-12-25.txt": the export's name on the local date.
std::string ExportFileName(int64_t unixNow);
// The user's documents folder ($HOME/Documents), else the home folder, else
// empty.
std::filesystem::path ExportFolder();
// Where the save is kept before an import replaces it:
// "saves.before-import-<unix time>".
std::string BackupPath(const std::string& savePath, int64_t unixNow);

}  // namespace SaveTransfer

}  // namespace rf
