#include "state/SaveTransfer.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "settings/GameSettings.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"

namespace rf::SaveTransfer {

namespace {

constexpr int kStagesWithoutSettings = 5;

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

SavePreview Preview(std::string_view text, std::string_view passPhrase, int64_t now, const GameSettings* settings) {
    SavePreview preview;
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) {
        preview.error = "There is no save text to import.";
        return preview;
    }
    // A save is one line of Base64; anything else was never one.
    if (std::any_of(trimmed.begin(), trimmed.end(), IsBlank)) {
        preview.error = "This is not a Rocket Factory save: it is more than one line of text.";
        return preview;
    }
    DecodedSave decoded = LocalSaveController::Decode(trimmed, passPhrase, now, settings);
    if (decoded.status != DecodedSave::Status::Ok || !decoded.state) {
        preview.error = "This is not a Rocket Factory save, or it is damaged:\n" +
                        (decoded.error.empty() ? std::string("it holds no game") : decoded.error) + ".";
        return preview;
    }
    const GameState& state = *decoded.state;
    preview.ok = true;
    preview.text = std::string(trimmed);
    preview.cash = state.Money();
    if (state.catwalkStates)
        preview.lines = static_cast<int>(std::count_if(state.catwalkStates->begin(), state.catwalkStates->end(),
                                                       [](const auto& line) { return line && line->is_active; }));
    const int stages = settings != nullptr && !settings->rocketStagesMilestones.empty()
                           ? static_cast<int>(settings->rocketStagesMilestones.size())
                           : kStagesWithoutSettings;
    preview.rocketStages = state.rocketStageCount < 0 ? stages : std::min(state.rocketStageCount, stages);
    return preview;
}

std::string ExportFileName(int64_t unixNow) {
    const auto t = static_cast<std::time_t>(unixNow);
    std::tm local{};
    localtime_r(&t, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return std::string("rocket-factory-save-") + date + ".txt";
}

std::filesystem::path ExportFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    std::error_code ec;
    std::filesystem::path documents = std::filesystem::path(home) / "Documents";
    if (std::filesystem::is_directory(documents, ec)) return documents;
    return home;
}

std::string BackupPath(const std::string& savePath, int64_t unixNow) {
    return savePath + ".before-import-" + std::to_string(unixNow);
}

}  // namespace rf::SaveTransfer
