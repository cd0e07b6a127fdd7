/*
 * Builds a one-line JSON description of a saved game so that two copies can be compared as text. A
 * text is first opened if it is enciphered as a whole, then previewed, and the preview's figures
 * go into the line. The save is decoded once more for the quest, and the optional side files add
 * their own keys. A data folder is first turned into an export and then takes the same path as a
 * text, so both kinds of input are read by the same code. Nothing is written to disk.
 */
#include "control/sync/FactoryDigest.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "numbers/Utils.h"
#include "state/AchievementRecord.h"
#include "state/GameState.h"
#include "state/GameStatistics.h"
#include "state/LaunchRecord.h"
#include "state/LocalSaveController.h"
#include "state/ProgressSet.h"
#include "state/QuestState.h"
#include "state/SaveTransfer.h"
#include "state/StringCipher.h"

namespace rf {

namespace {

// Built through the JSON library so that quotes or backslashes in the reason are escaped.
std::string Error(const std::string& why) {
    return nlohmann::json{{"error", why}}.dump();
}

// A file that cannot be opened gives nullopt, while an existing empty file gives an empty string.
// Binary mode keeps line ends as they are on disk.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string FactoryDigest::OfText(std::string_view text, std::string_view passPhrase, int64_t now) {
    std::string opened(text);
    // The sync folder's envelope: the export enciphered as a whole.
    if (!opened.empty() && opened.front() != '{') {
        const StringCipher::DecryptResult plain = StringCipher::Decrypt(opened, passPhrase);
        // The envelope is replaced only when the marker turns up inside it. A save's own line does
        // not start with '{' either, so it also gets here and then goes on to Preview as it came.
        if (plain.ok && plain.text.find("rocket_factory_progress") != std::string::npos) opened = plain.text;
    }
    const SavePreview set = SaveTransfer::Preview(opened, passPhrase, now);
    if (!set.ok) return Error(set.error);
    nlohmann::json out;
    out["run"] = set.run;
    out["investors"] = Utils::LNToString(set.investors, 2);
    out["cash"] = Utils::LNToString(set.cash, 2);
    out["lines"] = set.lines;
    out["stages"] = set.rocketStages;
    // The preview has no quest, so the save is decoded again. Without a state or a quest the key
    // is left out; otherwise it is an array of two, so type 3 with amount 40 gives [3,40].
    const DecodedSave save = LocalSaveController::Decode(set.files.save, passPhrase, now);
    if (save.state && save.state->questState)
        out["quest"] = {static_cast<int>(save.state->questState->questType), save.state->questState->currentAmount};
    // Each side file is optional. A missing one leaves its keys out instead of writing zeros, so
    // "no record" and "a record of nothing" give different lines.
    if (set.files.launches) {
        const LaunchRecord launches = LaunchRecord::FromJson(*set.files.launches);
        out["launches"] = launches.launches;
        out["runSeconds"] = launches.runSeconds;
        out["boardroom"] = launches.boardroom;
    }
    if (set.files.achievements) {
        const AchievementRecord record = AchievementRecord::FromJson(*set.files.achievements);
        nlohmann::json earned = nlohmann::json::array();
        for (const auto& e : record.earned) earned.push_back(e.id);
        out["achievements"] = earned;
        out["questsDone"] = record.questsCompleted;
    }
    if (set.files.statistics) out["linesBought"] = GameStatistics::FromJson(*set.files.statistics).linesBought;
    // The JSON object sorts its keys by name, so the order of the assignments above does not
    // affect the line.
    return out.dump();
}

std::string FactoryDigest::OfFolder(const std::filesystem::path& dataDir, std::string_view passPhrase, int64_t now) {
    ProgressTexts files;
    const std::optional<std::string> save = ReadWhole(dataDir / std::string(LocalSaveController::kFileName));
    // An empty save file counts as no save, and the side files are not looked at without one.
    if (!save || save->empty()) return Error("nothing saved");
    files.save = *save;
    while (!files.save.empty() && (files.save.back() == '\n' || files.save.back() == '\r')) files.save.pop_back();
    files.launches = ReadWhole(dataDir / std::string(LaunchRecord::kFileName));
    files.statistics = ReadWhole(dataDir / std::string(GameStatistics::kFileName));
    // Preferences travel in the export but have no key of their own in the digest.
    files.prefs = ReadWhole(dataDir / std::string(PreferenceStore::kFileName));
    files.achievements = ReadWhole(dataDir / std::string(AchievementRecord::kFileName));
    return OfText(SaveTransfer::ExportText(files), passPhrase, now);
}

}  // namespace rf
