#include "control/extras/GameExtras.h"

#include <utility>

#include "control/GameController.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/ReadLimits.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "settings/GameSettings.h"
#include "state/AchievementRecord.h"
#include "state/GameState.h"
#include "state/GameStatistics.h"
#include "state/LaunchRecord.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"

namespace rf {

GameExtras::GameExtras(PlayerData& playerData, GameController& controller, LocalStorageHelper& storage,
                       std::string statisticsPath, std::string savePath, std::string passPhrase)
    : _playerData(playerData),
      _controller(controller),
      _income(controller.IdleApsBoosted(), _rate),
      _statistics(storage, std::move(statisticsPath)),
      _storage(storage),
      _savePath(std::move(savePath)),
      _passPhrase(std::move(passPhrase)),
      _self(std::make_shared<GameExtras*>(this)) {
    _rate.SetOnEarned([this](const LargeNumber& amount) {
        _statistics.AddEarned(amount);
        if (_onEarned) _onEarned(amount);
    });
    _controller.SetOfflineEarningsListener([this](const LargeNumber& total, bool offered) {
        _rate.Discount(total);
        _statistics.AddEarnedAway(total);
        if (offered) _double.Offer(total);
        // A new offer replaces one still up, as its popup does.
        if (offered && _holdsUncollected) SetUncollected(total);
    });
    _controller.SetSavedListener([this] {
        _statistics.SaveWithGame();
        if (_onSaved) _onSaved();
    });
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
}

GameExtras::~GameExtras() {
    *_self = nullptr;
    _exportTask.Join();
    // Both listeners capture this, so the controller must let go of them before the object is
    // gone.
    _controller.SetOfflineEarningsListener({});
    _controller.SetSavedListener({});
    _statistics.Save();
}

void GameExtras::OnDataReady(bool ready) {
    GameState* state = ready ? _playerData.GetCurrentState() : nullptr;
    _rate.Watch(state);
    if (state == nullptr) {
        // The game goes (a reload): its offer with it.
        SetUncollected({});
        return;
    }
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    _statistics.Start(*state, settings != nullptr ? static_cast<int>(settings->rocketStagesMilestones.size()) : 0);
}

void GameExtras::Update(double deltaSeconds) {
    if (_pendingImport) {
        RunImport();
        return;
    }
    if (_exportDone && !_exportTask.keepWaiting()) FinishExport();
    _rate.Update(deltaSeconds);
    _income.Update(deltaSeconds);
    // The best income is a whole minute's.
    _statistics.Update(deltaSeconds, _rate.IsFullWindow() ? _rate.PerSecond() : LargeNumber{},
                       _controller.GetSpecialRolls().TakenCount(), _controller.AdsBoostersGranted() + _double.Paid());
}

LargeNumber GameExtras::ClaimDouble(RewardedVideoAdsState result) {
    GameState* state = _playerData.GetCurrentState();
    if (state == nullptr) return {};
    const LargeNumber paid = _double.OnVideo(result, *state);
    if (paid > LargeNumber{}) {
        if (_uncollected > LargeNumber{}) SetUncollected(_uncollected + paid);
        _rate.Discount(paid);
        _statistics.AddEarnedAway(paid);
        _controller.ForceSaveData();
    }
    return paid;
}

}  // namespace rf

namespace rf {

void GameExtras::SaveProgress() {
    _playerData.SaveCurrentData();
    _statistics.Save();
    if (_onExport) _onExport();
    if (PreferenceStore* prefs = PrefsHelper::Store()) prefs->Save();
}

void GameExtras::ExportSave(const std::filesystem::path& folder, std::function<void(const ExportOutcome&)> done) {
    if (_exportDone) {
        done({false, {}, {}, Tr("An export is being written already.")});
        return;
    }
    _exportDone = std::move(done);
    _exportOutcome = std::make_shared<ExportOutcome>();
    // The newest game and records first; the read is queued behind their
    // writes.
    SaveProgress();
    std::weak_ptr<GameExtras*> self = _self;
    const std::filesystem::path dataDir = std::filesystem::path(_savePath).parent_path();
    const int64_t now = Clock::UnixNow();
    _storage.ReadFileAsync(_savePath, [self, folder, dataDir, now](const FileReadResult& read) {
        auto owner = self.lock();
        if (!owner || !*owner) return;
        GameExtras& extras = **owner;
        std::shared_ptr<ExportOutcome> outcome = extras._exportOutcome;
        if (read.status != FileReadResult::Status::Ok) {
            outcome->error =
                read.status == FileReadResult::Status::Error || read.status == FileReadResult::Status::Unavailable
                    ? read.error
                    : Tr("There is no save to export yet: finish the first steps of the tutorial.");
            return;  // Update reports it
        }
        outcome->text = read.text;
        extras._exportTask = ThreadedTask([outcome, folder, dataDir, now] {
            // The side files as they are on disk, each as bounded as at load.
            ProgressTexts files;
            files.save = outcome->text;
            const auto side = [&](std::string_view name, std::optional<std::string>& into) {
                const FileReadResult r = SafeFile::Read((dataDir / std::string(name)).string(), ReadLimits::kSideFile);
                if (r.status == FileReadResult::Status::Ok) into = r.text;
                if (r.status == FileReadResult::Status::Error || r.status == FileReadResult::Status::Unavailable)
                    outcome->error = r.error;
            };
            side(LaunchRecord::kFileName, files.launches);
            side(GameStatistics::kFileName, files.statistics);
            side(PreferenceStore::kFileName, files.prefs);
            side(AchievementRecord::kFileName, files.achievements);
            if (!outcome->error.empty()) return;
            outcome->text = SaveTransfer::ExportText(files);
            const FileWriteResult w = SaveTransfer::WriteExport(folder, now, outcome->text + "\n");
            outcome->ok = w.ok;
            outcome->path = w.path;
            if (!w.ok) outcome->error = w.error;
        });
    });
}

void GameExtras::FinishExport() {
    // Nothing yet: the save's read has not come back.
    if (_exportOutcome->text.empty() && _exportOutcome->error.empty()) return;
    _exportTask.Join();
    // The callback is moved out and the busy mark cleared before it runs, so it may start another
    // export itself. The explicit null is needed because a moved-from std::function has an
    // unspecified value.
    auto done = std::move(_exportDone);
    _exportDone = nullptr;
    const ExportOutcome outcome = *_exportOutcome;
    _exportOutcome.reset();
    done(outcome);
}

std::string GameExtras::SaveProblemToTell() {
    const int failed = _storage.FailedWriteCount();
    const int succeeded = _storage.SucceededWriteCount();
    if (failed == _toldFailures) return {};
    // Told already, and nothing has been saved since: once is enough.
    if (_toldAtSuccesses == succeeded) {
        _toldFailures = failed;
        return {};
    }
    _toldFailures = failed;
    _toldAtSuccesses = succeeded;
    // The system's reason only (the log has the file's path): one short line.
    const std::string& error = _storage.LastWriteError();
    const std::size_t colon = error.rfind(": ");
    // TRANSLATORS: %s is the system's reason, in English ("Permission denied").
    return Format(Tr("Not saved: %s (retrying)"), colon == std::string::npos ? error : error.substr(colon + 2));
}

SavePreview GameExtras::PreviewImport(std::string_view text) const {
    return SaveTransfer::Preview(text, _passPhrase, Clock::UnixNow(), _playerData.GetCurrentGameSettings());
}

SavePreview GameExtras::ImportSave(std::string_view text) {
    SavePreview preview = PreviewImport(text);
    if (!preview.ok) return preview;
    // Taken on the simulation's next frame, where a reload belongs: views
    // still running this frame keep the game they show.
    _pendingImport = std::make_unique<SavePreview>(preview);
    return preview;
}

void GameExtras::RunImport() {
    const std::unique_ptr<SavePreview> import = std::move(_pendingImport);
    const ProgressTexts& files = import->files;
    const int64_t now = Clock::UnixNow();
    const std::filesystem::path dataDir = std::filesystem::path(_savePath).parent_path();
    // The set is replaced whole: every file of the old one is kept under
    // "<name>.before-import-<unix time>" (a file the import lacks moves
    // there), and nothing the old game holds in memory is written after.
    // The writes supersede any of the old game still queued, and the
    // reload's reads are queued behind them.
    _statistics.Forget();
    if (_onImport) _onImport(*import);
    _storage.WriteString(_savePath, files.save, {}, SaveTransfer::BackupPath(_savePath, now));
    const auto side = [&](std::string_view name, const std::optional<std::string>& text) {
        const std::string path = (dataDir / std::string(name)).string();
        if (text) {
            _storage.WriteString(path, *text, {}, SaveTransfer::BackupPath(path, now));
        } else {
            _storage.MoveAside(path, SaveTransfer::BackupPath(path, now), {});
        }
    };
    side(LaunchRecord::kFileName, files.launches);
    side(GameStatistics::kFileName, files.statistics);
    side(AchievementRecord::kFileName, files.achievements);
    // The preferences live in their store: the old text is kept, the new
    // values go in. An old export has none: this device's switches stay.
    if (PreferenceStore* prefs = PrefsHelper::Store(); prefs != nullptr && files.prefs && !prefs->IsInMemory()) {
        const std::string path = prefs->FilePath().string();
        _storage.WriteString(SaveTransfer::BackupPath(path, now), prefs->Text(), {});
        if (const std::string problem = prefs->ReplaceWith(*files.prefs); problem.empty()) prefs->Save();
    }
    _controller.Reload();
}

void GameExtras::SetUncollected(const LargeNumber& amount) {
    if (amount == _uncollected) return;
    _uncollected = amount;
    if (_onUncollected) _onUncollected(_uncollected);
}

void GameExtras::CollectWelcomeBack() {
    SetUncollected({});
}

}  // namespace rf
