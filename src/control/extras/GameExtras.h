#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "control/ads/RewardedVideoAdsState.h"
#include "control/extras/CashRate.h"
#include "control/extras/HudIncome.h"
#include "control/extras/StatisticsTracker.h"
#include "control/extras/WelcomeBackDouble.h"
#include "engine/Reactive.h"
#include "engine/ThreadedTask.h"
#include "state/SaveTransfer.h"

namespace rf {

class GameController;
class LocalStorageHelper;
class PlayerData;

struct ExportOutcome {
    bool ok = false;
    std::string path;   // the file written
    std::string text;   // the export text it holds
    std::string error;  // why nothing was written
};

// What the game keeps beside the core loop's rules: the cash's measured
// growth (time until a price is affordable, the HUD's income before a line
// is managed), the statistics record, the
// welcome-back double offer, and export and import of the save text. Built
// with the main scene's systems and run after the controller every frame.
class GameExtras {
public:
    // `storage` is the save's and `savePath` its file; `statisticsPath` the
    // record's file.
    GameExtras(PlayerData& playerData, GameController& controller, LocalStorageHelper& storage,
               std::string statisticsPath, std::string savePath, std::string passPhrase);
    ~GameExtras();
    GameExtras(const GameExtras&) = delete;
    GameExtras& operator=(const GameExtras&) = delete;

    void Update(double deltaSeconds);
    // Also told every increase of the cash (offline earnings included).
    void SetEarnedListener(std::function<void(const LargeNumber&)> listener) { _onEarned = std::move(listener); }
    // And after every save of the game.
    void SetSavedListener(std::function<void()> listener) { _onSaved = std::move(listener); }
    // Before an export reads the files: the owner writes the records it keeps.
    void SetExportListener(std::function<void()> listener) { _onExport = std::move(listener); }
    // When an import replaces the set, before its files are written: the
    // owner takes the imported records and writes none of the old.
    void SetImportListener(std::function<void(const SavePreview&)> listener) { _onImport = std::move(listener); }

    const CashRate& Rate() const { return _rate; }
    // The income the HUD shows (measured until a line is managed).
    const HudIncome& Income() const { return _income; }
    const StatisticsTracker& Statistics() const { return _statistics; }
    StatisticsTracker& Statistics() { return _statistics; }
    const WelcomeBackDouble& Double() const { return _double; }
    // The video shown for the double offer ended so; returns what it paid.
    LargeNumber ClaimDouble(RewardedVideoAdsState result);

    // A game on screen: the welcome back's earnings (and their double) are
    // uncollected from the offer until the player collects them, and the
    // quests count the cash without them meanwhile. A game without a screen
    // has nobody to collect them: they count at once.
    void SetHoldsUncollected(bool holds) { _holdsUncollected = holds; }
    // Told every change of the uncollected amount (zero once collected).
    void SetUncollectedListener(std::function<void(const LargeNumber&)> listener) {
        _onUncollected = std::move(listener);
    }
    const LargeNumber& Uncollected() const { return _uncollected; }
    // The player collected the welcome back's earnings; nothing when none
    // are uncollected.
    void CollectWelcomeBack();

    // Writes the game and every record of the progress set as they are now;
    // reads queued on the storage after this see them.
    void SaveProgress();
    // Saves the game, then writes the whole progress (SaveTransfer::
    // ExportText) into `folder` as a new file (SaveTransfer::WriteExport);
    // `done` runs on the main thread.
    void ExportSave(const std::filesystem::path& folder, std::function<void(const ExportOutcome&)> done);
    // Once when saving starts to fail (and again only after a save has
    // succeeded since): one short line for the player with the system's
    // reason ("Not saved: Permission denied (retrying)"). Empty else.
    std::string SaveProblemToTell();

    // What a save text holds, or why it cannot be imported.
    SavePreview PreviewImport(std::string_view text) const;
    // Replaces the game by the text once the preview accepts it, on the next
    // frame: every file of the progress on disk is kept as
    // SaveTransfer::BackupPath first, then the game reloads from the new
    // set. A refused text changes nothing.
    SavePreview ImportSave(std::string_view text);

private:
    void OnDataReady(bool ready);
    void SetUncollected(const LargeNumber& amount);
    void FinishExport();
    void RunImport();

    PlayerData& _playerData;
    GameController& _controller;
    CashRate _rate;
    HudIncome _income;
    StatisticsTracker _statistics;
    WelcomeBackDouble _double;
    bool _holdsUncollected = false;
    LargeNumber _uncollected;
    std::function<void(const LargeNumber&)> _onUncollected;
    Subscription _dataReady;
    LocalStorageHelper& _storage;
    std::string _savePath;
    std::string _passPhrase;
    // The export being written on its own thread, and its result.
    ThreadedTask _exportTask;
    std::shared_ptr<ExportOutcome> _exportOutcome;
    std::function<void(const ExportOutcome&)> _exportDone;
    std::shared_ptr<GameExtras*> _self;
    std::unique_ptr<SavePreview> _pendingImport;
    std::function<void(const SavePreview&)> _onImport;
    std::function<void()> _onExport;
    // The storage's counts when the player was last told of a failure.
    int _toldFailures = 0;
    int _toldAtSuccesses = -1;
    std::function<void(const LargeNumber&)> _onEarned;
    std::function<void()> _onSaved;
};

}  // namespace rf
