#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SafeFile.h"
#include "numbers/LargeNumber.h"

namespace rf {

struct GameSettings;

// The texts of the progress set's files (ProgressSet) as an export carries
// them: the save's line, and each side file's text when it was there.
struct ProgressTexts {
    std::string save;
    std::optional<std::string> launches;
    std::optional<std::string> statistics;
    std::optional<std::string> prefs;
    std::optional<std::string> achievements;
};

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
    // The run it is in and the investors it holds.
    int32_t run = 1;
    LargeNumber investors;
    // Every file the import writes (only the save for a save's own text or
    // an old export, which carried nothing else).
    ProgressTexts files;
    bool wholeSet = false;
};

// Moving a game between machines as its save text (the enciphered line of
// the save file): the file an export writes, and the checks an import makes
// before anything is replaced.
namespace SaveTransfer {

// The form of an export of the whole set; a text of a higher form comes
// from a newer game and is refused naming it.
inline constexpr int kProgressFormat = 1;

// The whole progress in one line of text (a JSON object holding each file's
// text), for the export file and the clipboard.
std::string ExportText(const ProgressTexts& files);

// Deciphers, reads and checks a text as the loader would: an export of the
// whole set (every file checked, and the files against each other), or the
// save's own text as older exports and the save file hold it. A byte-order
// mark and blanks around it are dropped. A damaged text, one from another
// game (another pass phrase) or from a newer version is refused with a
// message.
SavePreview Preview(std::string_view text, std::string_view passPhrase, int64_t now,
                    const GameSettings* settings = nullptr);

// "rocket-factory-save-2026-12-25.txt": the export's name on the local date.
std::string ExportFileName(int64_t unixNow);
// The user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, as
// xdg-user-dir gives it), else the home folder, else empty.
std::filesystem::path ExportFolder();
// Writes an export as a new file in `folder`: ExportFileName, or the same
// name with "-2", "-3", ... when taken. An earlier export is never
// overwritten. The result's path is the file written.
FileWriteResult WriteExport(const std::filesystem::path& folder, int64_t unixNow, std::string_view text);
// Where the save is kept before an import replaces it:
// "saves.before-import-<unix time>".
std::string BackupPath(const std::string& savePath, int64_t unixNow);

}  // namespace SaveTransfer

}  // namespace rf
