/*
 * Builds the text of an export, checks a text offered for import, and writes exports to disk under
 * names not yet taken. Preview looks at the first character and hands the text to PreviewSet (a
 * JSON object) or PreviewSave (an enciphered line); PreviewSet unwraps its save and passes it
 * through PreviewSave too, then checks the side files. Both answer with a SavePreview and change
 * nothing on disk. For writing, ExportFolder picks the place and WriteExport the name. Failures
 * come back as messages or empty paths for the caller to show or handle.
 */
#include "state/SaveTransfer.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/PreferenceStore.h"
#include "engine/ReadLimits.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "settings/GameSettings.h"
#include "state/AchievementRecord.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/GameStatistics.h"
#include "state/LaunchRecord.h"
#include "state/LocalSaveController.h"
#include "state/ProgressSet.h"
#include "state/SaveDocument.h"
#include "state/StringCipher.h"

namespace rf::SaveTransfer {

namespace {

// Stands in for the number of rocket stages when there are no settings or their milestone list is
// empty.
constexpr int kStagesWithoutSettings = 5;

// Four fixed characters instead of std::isspace, whose answer depends on the locale and which must
// not be given a negative char.
bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The first key of `doc` that `known` (the same document as this game
// writes it) lacks, as a path; empty when there is none.
std::string UnknownKey(const nlohmann::json& doc, const nlohmann::json& known, const std::string& path) {
    // Compares key names, not values. Two scalars, or an object against an array, have no keys to
    // compare and give an empty path.
    if (doc.is_object() && known.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // The path grows on the way down: "a" at the top, then "a[2]" for an array entry, then
            // "a[2].c" for a key inside it.
            const std::string here = path.empty() ? it.key() : path + "." + it.key();
            const auto match = known.find(it.key());
            if (match == known.end()) return here;
            if (std::string deeper = UnknownKey(it.value(), *match, here); !deeper.empty()) return deeper;
        }
    } else if (doc.is_array() && known.is_array()) {
        // Stops at the shorter array, since reading known[i] past its end would be undefined.
        for (std::size_t i = 0; i < doc.size() && i < known.size(); ++i)
            if (std::string deeper = UnknownKey(doc[i], known[i], path + "[" + std::to_string(i) + "]");
                !deeper.empty())
                return deeper;
    }
    return {};
}

// The save's own line: deciphered, read and checked as the loader would.
SavePreview PreviewSave(std::string_view trimmed, std::string_view passPhrase, int64_t now,
                        const GameSettings* settings) {
    SavePreview preview;
    if (trimmed.empty()) {
        preview.error = Tr("There is no save text to import.");
        return preview;
    }
    // A save is one line of Base64; anything else was never one.
    if (std::any_of(trimmed.begin(), trimmed.end(), IsBlank)) {
        // The ends are trimmed already, so a blank found here stands inside the text.
        preview.error = Tr("This is not a Rocket Factory save: it is more than one line of text.");
        return preview;
    }
    DecodedSave decoded = LocalSaveController::Decode(trimmed, passPhrase, now, settings);
    // The state is dereferenced below, so an Ok status without a state is refused as well, with a
    // reason of its own because the decoder gave none.
    if (decoded.status != DecodedSave::Status::Ok || !decoded.state) {
        // TRANSLATORS: %s says what is wrong with the save text (English).
        preview.error = Format(Tr("This is not a Rocket Factory save, or it is damaged:\n%s."),
                               decoded.error.empty() ? std::string(Tr("it holds no game")) : decoded.error);
        return preview;
    }
    const GameState& state = *decoded.state;
    // A key this game does not write comes from a newer version: importing
    // would drop it without a word.
    {
        // Deciphered a second time because Decode hands back a GameState, which has no place for a
        // key it does not know. The parse is told not to throw; a failed one gives a discarded
        // value, in which UnknownKey finds nothing.
        const StringCipher::DecryptResult plain = StringCipher::Decrypt(trimmed, passPhrase);
        const nlohmann::json doc = nlohmann::json::parse(plain.text, nullptr, false);
        // Writing the decoded state out again yields the keys this game knows, with no separate
        // list to keep up to date.
        const nlohmann::json known = nlohmann::json::parse(SaveDocument::Write(state), nullptr, false);
        if (const std::string key = UnknownKey(doc, known, {}); !key.empty()) {
            preview.error = Format(Tr("This save holds \"%s\", which this version of Rocket Factory does not know: it "
                                      "comes from a newer version. Update the game to import it."),
                                   key);
            return preview;
        }
    }
    preview.ok = true;
    preview.text = std::string(trimmed);
    preview.files.save = preview.text;
    preview.cash = state.Money();
    if (state.catwalkStates) {
        preview.lines = static_cast<int>(std::count_if(state.catwalkStates->begin(), state.catwalkStates->end(),
                                                       [](const auto& line) { return line && line->is_active; }));
        // The largest prestige among the lines, not their sum: lines with 5, 8 and 3 give 8
        // investors.
        for (const auto& line : *state.catwalkStates)
            if (line && line->prestige > preview.investors) preview.investors = line->prestige;
    }
    const int stages = settings != nullptr && !settings->rocketStagesMilestones.empty()
                           ? static_cast<int>(settings->rocketStagesMilestones.size())
                           : kStagesWithoutSettings;
    // A negative count is shown as all stages finished, a count above the total is capped. With 5
    // stages, -1 gives 5, 7 gives 5 and 3 stays 3.
    preview.rocketStages = state.rocketStageCount < 0 ? stages : std::min(state.rocketStageCount, stages);
    return preview;
}

// ok stays false by default, so a refusal carries nothing but its message.
SavePreview Refused(std::string error) {
    SavePreview preview;
    preview.error = std::move(error);
    return preview;
}

// The checks go from the outside in: the form, the file names, the save, each side file, and last
// whether the files agree. Later steps rely on earlier ones, so the order matters.
SavePreview PreviewSet(std::string_view trimmed, std::string_view passPhrase, int64_t now,
                       const GameSettings* settings) {
    using nlohmann::json;
    const json doc = json::parse(trimmed, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Refused(Tr("This is not a Rocket Factory export: it is not one whole text (was it cut short?)."));
    const auto format = doc.find("rocket_factory_progress");
    // The type is tested before get, which would throw on a text or an object. Form 0 is refused
    // here, form 2 by the next check, which can name both forms.
    if (format == doc.end() || !format->is_number_integer() || format->get<int64_t>() < 1)
        return Refused(Tr("This is not a Rocket Factory export."));
    if (format->get<int64_t>() > kProgressFormat)
        return Refused(Format(Tr("This export comes from a newer version of Rocket Factory (its form %d; this game "
                                 "reads form %d). Update the game to import it."),
                              format->get<int64_t>(), kProgressFormat));
    const auto files = doc.find("files");
    if (files == doc.end() || !files->is_object()) return Refused(Tr("This export holds no files."));
    // Goes through all entries before one is used: an unknown file would be lost in the import,
    // and the text lookup below counts on each value being a string.
    for (auto it = files->begin(); it != files->end(); ++it) {
        const std::string& name = it.key();
        const json& text = it.value();
        const bool known = std::any_of(ProgressSet::kFiles.begin(), ProgressSet::kFiles.end(),
                                       [&key = name](const ProgressSet::File& f) { return f.name == key; });
        if (!known)
            return Refused(Format(Tr("This export holds \"%s\", which this version of Rocket Factory does not know: it "
                                     "comes from a newer version. Update the game to import it."),
                                  name));
        if (!text.is_string()) return Refused(Format(Tr("This export is damaged: \"%s\" is not a text."), name));
    }
    // A missing file gives nullopt, which stays distinct from a file that is there with an empty
    // text.
    const auto text = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = files->find(std::string(name));
        if (it == files->end()) return std::nullopt;
        return it->get<std::string>();
    };
    const std::optional<std::string> save = text(LocalSaveController::kFileName);
    if (!save) return Refused(Tr("This export holds no save."));
    // The save's preview becomes the base of the result, so cash, lines, stages and investors are
    // already filled in.
    SavePreview preview = PreviewSave(Trimmed(*save), passPhrase, now, settings);
    if (!preview.ok) return preview;
    preview.files.launches = text(LaunchRecord::kFileName);
    preview.files.statistics = text(GameStatistics::kFileName);
    preview.files.prefs = text(PreferenceStore::kFileName);
    preview.files.achievements = text(AchievementRecord::kFileName);
    LaunchRecord record;
    // The parsers report damage by throwing. Statistics and achievements are parsed for that check
    // alone and the results dropped; the launch record is kept for the comparison below.
    try {
        if (preview.files.launches) record = LaunchRecord::FromJson(*preview.files.launches);
        if (preview.files.statistics) GameStatistics::FromJson(*preview.files.statistics);
        if (preview.files.achievements) AchievementRecord::FromJson(*preview.files.achievements);
    } catch (const std::exception& e) {
        return Refused(Format(Tr("This export is damaged:\n%s."), e.what()));
    }
    if (preview.files.prefs) {
        // Preferences report a problem as a returned text, empty when there is none, so they need
        // no try block.
        if (const std::string problem = PreferenceStore::Problem(*preview.files.prefs); !problem.empty())
            return Refused(Format(Tr("This export is damaged:\n%s."), "prefs.json: " + problem));
    }
    // Needs both the parsed launch record and the investors read from the save, so it can run no
    // earlier.
    if (const std::string why = ProgressSet::Disagreement(record, preview.investors > LargeNumber{}, false);
        !why.empty())
        return Refused(Format(Tr("The files of this export disagree: %s."), why));
    // Finished launches plus the current run: a record of 2 launches means run 3. Without a
    // launches file the default record is counted.
    preview.run = record.launches + 1;
    preview.wholeSet = true;
    // Replaces the save's line that PreviewSave put here with the whole export; the line itself
    // stays in files.save.
    preview.text = std::string(trimmed);
    return preview;
}

}  // namespace

// Absent side files are left out instead of written empty, so PreviewSet reads them back as
// absent. Bytes that are not valid UTF-8 are replaced when dumping, where the default handler
// would throw.
std::string ExportText(const ProgressTexts& files) {
    nlohmann::json doc;
    doc["rocket_factory_progress"] = kProgressFormat;
    nlohmann::json& out = doc["files"];
    out[std::string(LocalSaveController::kFileName)] = files.save;
    if (files.launches) out[std::string(LaunchRecord::kFileName)] = *files.launches;
    if (files.statistics) out[std::string(GameStatistics::kFileName)] = *files.statistics;
    if (files.prefs) out[std::string(PreferenceStore::kFileName)] = *files.prefs;
    if (files.achievements) out[std::string(AchievementRecord::kFileName)] = *files.achievements;
    // One line: a clipboard or a mail keeps it whole.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SavePreview Preview(std::string_view text, std::string_view passPhrase, int64_t now, const GameSettings* settings) {
    // A byte-order mark, as some editors put before a saved text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string_view trimmed = Trimmed(text);
    // Measured after trimming, so surrounding blanks do not count, and before any parsing or
    // deciphering is spent on the text.
    if (trimmed.size() > ReadLimits::kExport) return Refused(Tr("This text is far larger than any export."));
    // No Base64 text starts with a brace, so one character tells the two forms apart. An empty
    // text falls through to PreviewSave, which has a message for it.
    if (!trimmed.empty() && trimmed.front() == '{') return PreviewSet(trimmed, passPhrase, now, settings);
    return PreviewSave(trimmed, passPhrase, now, settings);
}

std::string ExportFileName(int64_t unixNow) {
    const auto t = static_cast<std::time_t>(unixNow);
    std::tm local{};
    localtime_r(&t, &local);
    // "2026-12-25" takes 10 characters and the terminator, so 16 leaves room to spare.
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return std::string("rocket-factory-save-") + date + ".txt";
}

namespace {

// XDG_DOCUMENTS_DIR from user-dirs.dirs, as xdg-user-dir reads it: a line
// XDG_DOCUMENTS_DIR="$HOME/Documents" (only $HOME is expanded). Empty when
// it is not set, or set to the home folder itself (the folder is off).
std::filesystem::path DocumentsDir(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and ~/.config is
    // used.
    const std::filesystem::path dirs =
        (config != nullptr && config[0] == '/' ? std::filesystem::path(config)
                                               : std::filesystem::path(home) / ".config") /
        "user-dirs.dirs";
    const FileReadResult read = SafeFile::Read(dirs.string(), ReadLimits::kConfig);
    if (read.status != FileReadResult::Status::Ok) return {};
    std::string_view rest = read.text;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a line break leaves rest empty, which ends the loop after that line.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        // Commented lines and other folders fail this prefix test. The first line that passes
        // decides the result, even when its value turns out unusable.
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        const std::size_t close = line.find('"');
        if (close == std::string_view::npos) return {};
        std::string value(line.substr(0, close));
        // The 5 is the length of "$HOME": with the home /home/me, "$HOME/Documents" becomes
        // /home/me/Documents.
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        if (value.empty() || value[0] != '/') return {};
        const std::filesystem::path path = std::filesystem::path(value).lexically_normal();
        // Compared twice because a normalized path keeps its trailing slash: "$HOME/" gives
        // /home/me/, which does not equal /home/me.
        if (path == std::filesystem::path(home).lexically_normal() ||
            path == (std::filesystem::path(home) / "").lexically_normal())
            return {};
        return path;
    }
    return {};
}

// Returns 0 or an errno value, so WriteExport can treat the result like that of link. O_EXCL makes
// a taken name fail with EEXIST, even when it is a symbolic link.
int WriteExclusive(const std::filesystem::path& target, std::string_view text) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    std::size_t done = 0;
    int err = 0;
    while (done < text.size() && err == 0) {
        // write may take less than asked: after 4 of 10 bytes the next round offers the remaining
        // 6. An interrupted call leaves done and err as they are and is tried again.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // Some write errors show up only when the data is forced to the disk, so success is not
    // reported before this.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    // Removes the partial file. It is one this call created, since a failed open has returned
    // already.
    if (err != 0) ::unlink(target.c_str());
    return err;
}

}  // namespace

std::filesystem::path ExportFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    std::error_code ec;
    const std::filesystem::path configured = DocumentsDir(home);
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // not there.
    if (!configured.empty() && std::filesystem::is_directory(configured, ec)) return configured;
    const std::filesystem::path documents = std::filesystem::path(home) / "Documents";
    // Tried when no folder is configured; a configured one that is missing leads straight to the
    // home folder.
    if (configured.empty() && std::filesystem::is_directory(documents, ec)) return documents;
    return home;
}

FileWriteResult WriteExport(const std::filesystem::path& folder, int64_t unixNow, std::string_view text) {
    const std::string name = ExportFileName(unixNow);
    const std::string stem = name.substr(0, name.size() - 4);  // without ".txt"
    // Kept in the target folder because a hard link cannot cross file systems.
    const std::filesystem::path tmp = folder / (stem + ".tmp");
    FileWriteResult r = SafeFile::WriteAtomically(tmp.string(), text);
    if (!r.ok) {
        ::unlink(tmp.c_str());
        // Both causes are recognized by the wording of the error, so this depends on the messages
        // SafeFile passes on.
        if (r.error.find("No such file") != std::string::npos || r.error.find("Not a directory") != std::string::npos)
            r.error = "the folder " + folder.string() + " is not there";
        return r;
    }
    // A link never replaces a name that is taken: the first free one wins.
    for (int n = 1; n < 1000; ++n) {
        // The first round tries the plain name, the second adds "-2", and so on up to "-999".
        const std::filesystem::path target = folder / (n == 1 ? name : stem + "-" + std::to_string(n) + ".txt");
        int err = ::link(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK) {
            // No hard links there (a FAT stick; the browser's file system
            // answers EMLINK): a new file made exclusively.
            err = WriteExclusive(target, text);
        }
        // After a link, removing the temporary name leaves the data under the target; after an
        // exclusive write it removes a second copy.
        if (err == 0) {
            ::unlink(tmp.c_str());
            r.path = target.string();
            return r;
        }
        // err is put back because the cleanup in WriteExclusive may have changed errno. A taken
        // name moves on to the next number; any other error ends the attempt.
        errno = err;
        if (errno != EEXIST) {
            r.ok = false;
            r.error = "cannot write '" + target.string() + "': " + std::strerror(errno);
            ::unlink(tmp.c_str());
            return r;
        }
    }
    ::unlink(tmp.c_str());
    // r still says ok from writing the temporary file, so it must be cleared here.
    r.ok = false;
    r.error = "a thousand exports of this day are in " + folder.string() + " already";
    return r;
}

// Only builds the name; the caller does the copying or moving.
std::string BackupPath(const std::string& savePath, int64_t unixNow) {
    return savePath + ".before-import-" + std::to_string(unixNow);
}

}  // namespace rf::SaveTransfer
