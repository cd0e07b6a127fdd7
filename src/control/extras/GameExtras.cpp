#include "control/extras/GameExtras.h"

#include <utility>

#include "control/GameController.h"
#include "engine/Clock.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"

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
    _controller.SetOfflineEarningsListener({});
    _controller.SetSavedListener({});
    _statistics.Save();
}

void GameExtras::OnDataReady(bool ready) {
    GameState* state = ready ? _playerData.GetCurrentState() : nullptr;
    _rate.Watch(state);
    if (state == nullptr) return;
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    _statistics.Start(*state, settings != nullptr ? static_cast<int>(settings->rocketStagesMilestones.size()) : 0);
}

void GameExtras::Update(double deltaSeconds) {
    if (!_pendingImport.empty()) {
        RunImport();
        return;
    }
    if (_exportDone && !_exportTask.keepWaiting()) FinishExport();
    _rate.Update(deltaSeconds);
    _income.Update(deltaSeconds);
    _statistics.Update(deltaSeconds, _rate.PerSecond(), _controller.GetSpecialRolls().TakenCount(),
                       _controller.AdsBoostersGranted() + _double.Paid());
}

LargeNumber GameExtras::ClaimDouble(RewardedVideoAdsState result) {
    GameState* state = _playerData.GetCurrentState();
    if (state == nullptr) return {};
    const LargeNumber paid = _double.OnVideo(result, *state);
    if (paid > LargeNumber{}) {
        _rate.Discount(paid);
        _statistics.AddEarnedAway(paid);
        _controller.ForceSaveData();
    }
    return paid;
}

}  // namespace rf

namespace rf {

void GameExtras::ExportSave(const std::filesystem::path& folder, std::function<void(const ExportOutcome&)> done) {
    if (_exportDone) {
        done({false, {}, {}, "An export is being written already."});
        return;
    }
    _exportDone = std::move(done);
    _exportOutcome = std::make_shared<ExportOutcome>();
    _exportOutcome->path = (folder / SaveTransfer::ExportFileName(Clock::UnixNow())).string();
    // The newest game first; the read is queued behind its write.
    _playerData.SaveCurrentData();
    std::weak_ptr<GameExtras*> self = _self;
    _storage.ReadFileAsync(_savePath, [self](const FileReadResult& read) {
        auto owner = self.lock();
        if (!owner || !*owner) return;
        GameExtras& extras = **owner;
        std::shared_ptr<ExportOutcome> outcome = extras._exportOutcome;
        if (read.status != FileReadResult::Status::Ok) {
            outcome->error =
                read.status == FileReadResult::Status::Error || read.status == FileReadResult::Status::Unavailable
                    ? read.error
                    : "There is no save to export yet: finish the first steps of the tutorial.";
            return;  // Update reports it
        }
        outcome->text = read.text;
        extras._exportTask = ThreadedTask([outcome] {
            const FileWriteResult w = LocalStorageHelper::WriteTextAtomically(outcome->path, outcome->text + "\n");
            outcome->ok = w.ok;
            if (!w.ok) outcome->error = w.error;
        });
    });
}

void GameExtras::FinishExport() {
    // Nothing yet: the save's read has not come back.
    if (_exportOutcome->text.empty() && _exportOutcome->error.empty()) return;
    _exportTask.Join();
    auto done = std::move(_exportDone);
    _exportDone = nullptr;
    const ExportOutcome outcome = *_exportOutcome;
    _exportOutcome.reset();
    done(outcome);
}

SavePreview GameExtras::PreviewImport(std::string_view text) const {
    return SaveTransfer::Preview(text, _passPhrase, Clock::UnixNow(), _playerData.GetCurrentGameSettings());
}

SavePreview GameExtras::ImportSave(std::string_view text) {
    SavePreview preview = PreviewImport(text);
    if (!preview.ok) return preview;
    // Taken on the simulation's next frame, where a reload belongs: views
    // still running this frame keep the game they show.
    _pendingImport = preview.text;
    return preview;
}

void GameExtras::RunImport() {
    const std::string text = std::move(_pendingImport);
    _pendingImport.clear();
    // The write of the new save supersedes any write of the old game still
    // queued, and the reload drops the old game before it could ask again;
    // the save's read is queued behind this write.
    _statistics.Save();
    _storage.WriteString(_savePath, text, {}, SaveTransfer::BackupPath(_savePath, Clock::UnixNow()));
    _controller.Reload();
}

}  // namespace rf
