/*
 * Turns save files into readable JSON and back, and tells how the game would start from one. Run
 * checks the arguments and hands the paths to Decode, Check or Encode, which obtain the pass
 * phrase first, then read their input, and give a failure exit at the first step that goes wrong.
 * Results go to `out` and complaints to `err`, so standard output can be piped on. Decode just
 * deciphers, Check goes on to parse, repair in memory and summarise, and Encode is the one path
 * that writes a file.
 */
#include "app/tool/SaveCommand.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "app/tool/JsonWriter.h"
#include "app/tool/ToolCommand.h"
#include "engine/Clock.h"
#include "numbers/Utils.h"
#include "settings/SettingsLoader.h"
#include "state/GameConfig.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/LocalStorageHelper.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/SaveRepair.h"
#include "state/StringCipher.h"

namespace rf {

namespace {

constexpr std::string_view kHelp = R"(usage: rocket-factory-tool save decode FILE
       rocket-factory-tool save encode JSON_FILE OUT
       rocket-factory-tool save check FILE

decode  prints the JSON document inside the save file FILE.
encode  reads a JSON document and writes it as a save file OUT, enciphered and
        replaced atomically as the game does; an existing OUT is kept as
        OUT.bak. A document the game would refuse is not written.
check   deciphers, parses and checks FILE without changing it and prints one
        JSON line: {"cash":"1.2M","cashCoefficient":1.2,"cashMagnitude":2,
        "linesBought":N,"line1Workers":N,"liftLevel":N,"warehouseLevel":N,
        "questType":N,"repairs":N}, the game as it would start from FILE.
        Values the game would repair are listed on standard error.

The pass phrase is the game's (assets/config.json); the environment variable
RF_SAVE_PASSPHRASE overrides it. Exit status: 0 on success, 1 for a missing,
damaged or unwritable file, 2 for wrong usage.
)";

constexpr std::string_view kSeeHelp = " (see rocket-factory-tool save --help)\n";

// Fills `phrase` from the environment or, failing that, from the game's config. A variable set to
// the empty string counts as unset. On false the reason is already on `err`, so callers just
// return.
bool PassPhrase(std::string& phrase, std::ostream& err) {
    if (const char* env = std::getenv("RF_SAVE_PASSPHRASE"); env != nullptr && *env != '\0') {
        phrase = env;
        return true;
    }
    try {
        phrase = GameConfig::Current().savePassPhrase;
        return true;
    } catch (const std::exception& e) {
        err << "save: no pass phrase: " << e.what() << '\n';
        return false;
    }
}

// The game's settings bound the levels and counts a save may hold; without
// them the check falls back to the widest any settings allow.
std::optional<GameSettings> ShippedSettings(std::ostream& err) {
    try {
        SettingsSO asset = SettingsLoader::LoadFile(SettingsLoader::DefaultSettingsFile());
        // The first entry of `games` is the one used. An asset that loads but lists none falls
        // through to nullopt without a message, unlike one that cannot be read.
        if (!asset.games.empty()) return std::move(asset.games.front());
    } catch (const std::exception& e) {
        err << "save: the game's settings cannot be read (" << e.what() << "); checking with the widest limits\n";
    }
    return std::nullopt;
}

// The text of a save file, or a complaint naming it.
bool ReadSaveText(const std::string& path, std::string& text, std::ostream& err) {
    const FileReadResult r = LocalStorageHelper::ReadText(path);
    switch (r.status) {
        case FileReadResult::Status::Ok:
            text = r.text;
            return true;
        case FileReadResult::Status::Missing:
            err << "save: " << path << ": no such file\n";
            return false;
        case FileReadResult::Status::Empty:
            err << "save: " << path << ": the file is empty (the game would try its .bak, then start a new game)\n";
            return false;
        case FileReadResult::Status::Error:
        case FileReadResult::Status::Unavailable:
            err << "save: " << r.error << '\n';
            return false;
    }
    return false;
}

// Prints whatever text comes out of the cipher, without parsing it as a game document, so a save
// that Check rejects for its contents can still be looked at here.
int Decode(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string phrase;
    std::string text;
    if (!PassPhrase(phrase, err)) return kToolExitFailure;
    if (!ReadSaveText(path, text, err)) return kToolExitFailure;
    const StringCipher::DecryptResult plain = StringCipher::Decrypt(text, phrase);
    if (!plain.ok) {
        // The cipher's error already says it may be the pass phrase.
        err << "save: " << path << ": damaged save: cannot decipher: " << plain.error << '\n';
        return kToolExitFailure;
    }
    out << plain.text << '\n';
    return kToolExitOk;
}

int Check(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string phrase;
    std::string text;
    if (!PassPhrase(phrase, err)) return kToolExitFailure;
    if (!ReadSaveText(path, text, err)) return kToolExitFailure;
    const std::optional<GameSettings> settings = ShippedSettings(err);
    // Without settings a null pointer is passed, which selects the widest limits. Otherwise it
    // points into the local `settings`, which lives to the end of this function.
    DecodedSave decoded = LocalSaveController::Decode(text, phrase, Clock::UnixNow(), settings ? &*settings : nullptr);
    // Empty has a status of its own because the game answers it with a new game and not with a
    // complaint of damage; both still exit with 1.
    if (decoded.status == DecodedSave::Status::Empty) {
        err << "save: " << path << ": deciphers to an empty document (the game would start a new game)\n";
        return kToolExitFailure;
    }
    if (decoded.status != DecodedSave::Status::Ok) {
        err << "save: " << path << ": damaged save: " << decoded.error << '\n';
        return kToolExitFailure;
    }
    // Repairs go to `err`, which keeps `out` to the single JSON line. They do not make the check
    // fail: a save with 3 repairs exits with 0 and shows "repairs":3.
    for (const auto& r : decoded.check.repairs) err << "save: the game would repair: " << r << '\n';
    // Must come before the summary, which describes the state the game would start with, not the
    // one that lay in the file.
    SaveManager::CompleteState(*decoded.state);
    out << SaveCommand::SummaryLine(*decoded.state, decoded.check.repairs.size()) << '\n';
    return kToolExitOk;
}

// Refuses before it writes: the pass phrase, the parse and the game's own check must all succeed
// before OUT is touched, so a rejected document leaves an existing OUT as it was.
int Encode(const std::string& jsonPath, const std::string& outPath, std::ostream& err) {
    std::string phrase;
    if (!PassPhrase(phrase, err)) return kToolExitFailure;
    const FileReadResult json = LocalStorageHelper::ReadText(jsonPath);
    if (json.status != FileReadResult::Status::Ok) {
        err << "save: " << jsonPath << ": "
            << (json.status == FileReadResult::Status::Missing ? "no such file"
                : json.status == FileReadResult::Status::Empty ? "the file is empty"
                                                               : json.error)
            << '\n';
        return kToolExitFailure;
    }
    // The text is read into two separate states. `checked` goes to SaveRepair::Repair, which may
    // change it, while `parsed` stays as read and is the one written. The file therefore holds the
    // document's own values, and the repairs are merely announced.
    LoadResult parsed;
    LoadResult checked;
    try {
        parsed = SaveDocument::Read(json.text);
        checked = SaveDocument::Read(json.text);
    } catch (const std::exception& e) {
        parsed.error = e.what();
    }
    if (!parsed.Ok() || !checked.Ok()) {
        err << "save: " << jsonPath << ": not a game document: " << parsed.error << '\n';
        return kToolExitFailure;
    }
    const std::optional<GameSettings> settings = ShippedSettings(err);
    const SaveCheck check = SaveRepair::Repair(*checked.state, Clock::UnixNow(), settings ? &*settings : nullptr);
    if (check.damaged) {
        err << "save: " << jsonPath << ": the game would refuse this document: " << check.reason << '\n';
        return kToolExitFailure;
    }
    for (const auto& r : check.repairs) err << "save: the game will repair: " << r << '\n';
    AtomicWriteOptions options;
    options.backupPath = outPath + std::string(LocalSaveController::kBackupSuffix);
    const std::string text = StringCipher::Encrypt(SaveDocument::Write(*parsed.state), phrase) + "\n";
    const FileWriteResult written = LocalStorageHelper::WriteTextAtomically(outPath, text, options);
    if (!written.ok) {
        // A failed write can still have replaced the file; the message says so, because OUT then
        // holds the new save despite the failure exit.
        err << "save: " << written.error << (written.replaced ? " (the file was replaced)" : "") << '\n';
        return kToolExitFailure;
    }
    return kToolExitOk;
}

}  // namespace

// Needs at least one line, one delivery man and a lift state, since these are dereferenced without
// a test; Check passes a state that decoded as Ok and was completed. A missing quest is allowed
// and gives questType 0.
std::string SaveCommand::SummaryLine(const GameState& game, std::size_t repairs) {
    const LargeNumber& cash = game.playerMoney.Value();
    int linesBought = 0;
    for (const auto& l : *game.catwalkStates) linesBought += l->is_active ? 1 : 0;
    std::string line = "{\"cash\":";
    JsonWriter::AppendString(line, Utils::LNToString(cash, -1));
    line += ",\"cashCoefficient\":";
    JsonWriter::AppendNumber(line, cash.coefficient);
    line += ",\"cashMagnitude\":" + std::to_string(cash.magnitude);
    line += ",\"linesBought\":" + std::to_string(linesBought);
    line += ",\"line1Workers\":" + std::to_string(game.catwalkStates->front()->levelCount);
    line += ",\"liftLevel\":" + std::to_string(game.porterState->porterLevel);
    line += ",\"warehouseLevel\":" + std::to_string(game.deliveryManStates->front()->porterLevel);
    line += ",\"questType\":" + std::to_string(game.questState ? static_cast<int>(game.questState->questType) : 0);
    line += ",\"repairs\":" + std::to_string(repairs) + "}";
    return line;
}

int SaveCommand::Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // Help wins wherever it stands, even after a subcommand, so a file called `-h` has to be given
    // as `./-h`.
    for (const auto a : args) {
        if (a == "--help" || a == "-h") {
            out << kHelp;
            return kToolExitOk;
        }
    }
    if (args.empty()) {
        err << "save: missing subcommand: decode, encode or check" << kSeeHelp;
        return kToolExitUsage;
    }
    const std::string_view sub = args[0];
    // Counts the subcommand itself: 3 for encode with its two paths, 2 for the others, 0 for an
    // unknown word. `save encode a.json` has size 2, so it is refused with "got 1 argument(s)".
    const std::size_t want = sub == "encode" ? 3 : (sub == "decode" || sub == "check") ? 2 : 0;
    if (want == 0) {
        err << "save: unknown subcommand '" << sub << "'" << kSeeHelp;
        return kToolExitUsage;
    }
    if (args.size() != want) {
        err << "save " << sub << ": expected " << (want == 3 ? "JSON_FILE OUT" : "FILE") << ", got " << args.size() - 1
            << " argument(s)" << kSeeHelp;
        return kToolExitUsage;
    }
    const std::string first(args[1]);
    if (sub == "decode") return Decode(first, out, err);
    if (sub == "check") return Check(first, out, err);
    return Encode(first, std::string(args[2]), err);
}

}  // namespace rf
