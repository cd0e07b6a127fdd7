/*
 * Turns a finished load into a playable game and a running game into a queued write. On load, the
 * controller's result or a new state goes through ValidateInfo, which generates the miner settings
 * and then fills the gaps in the state, before the caller gets it. On save, the time stamp goes in
 * first, then the numbers are copied into a pooled snapshot that the controller shares until its
 * write is over.
 */
#include "state/SaveManager.h"

#include "engine/Clock.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/SaveDocument.h"

namespace rf {

namespace {
// 31, not 30: the padding has always made one record more than there are lines.
constexpr std::size_t kPaddedLineCount = 31;
// A list of 30 lines stays at 30, while one of 29 is padded to 31.
constexpr std::size_t kLinesLeftAlone = 30;
}  // namespace

SaveManager::SaveManager(std::unique_ptr<LocalSaveController> controller) : _controller(std::move(controller)) {}

void SaveManager::RetrieveLocalSave(std::function<void(std::unique_ptr<GameState>)> onSuccess,
                                    GameSettings& gameSetting, std::function<void(const std::string&)> onUnavailable) {
    // Both outcomes end here, so a new game is completed just like a loaded one. The settings are
    // held by reference and must outlive the load.
    auto finish = [onSuccess = std::move(onSuccess), &gameSetting](std::unique_ptr<GameState> state) {
        ValidateInfo(*state, gameSetting);
        if (onSuccess) onSuccess(std::move(state));
    };
    _controller->LoadSaveFile(
        [finish](std::unique_ptr<GameState> loaded) {
            // The loaded file stays on disk; the next save keeps it as the backup.
            finish(GlobalConstant::FreshStart ? std::make_unique<GameState>() : std::move(loaded));
        },
        [this, finish, onUnavailable = std::move(onUnavailable)](const std::string&) {
            // Returning before finish keeps an unopenable save from being answered with a new
            // game.
            if (const std::string& why = _controller->LastLoad().unavailable; !why.empty()) {
                if (onUnavailable) onUnavailable(why);
                return;
            }
            finish(std::make_unique<GameState>());
        },
        &gameSetting);
}

void SaveManager::ValidateInfo(GameState& gameState, GameSettings& gameSetting) {
    gameSetting.GenerateMinerSettings();
    CompleteState(gameState);
}

void SaveManager::CompleteState(GameState& g) {
    if (!g.catwalkStates || g.catwalkStates->size() < kLinesLeftAlone) {
        // This goes with the padding, so a loaded game with a short list gets it too; once padded,
        // a second pass adds nothing.
        g.IncrementMoney(LargeNumber(20.0));
        if (!g.catwalkStates) {
            g.catwalkStates.emplace();
            auto first = std::make_unique<CatwalkState>();
            first->id = 0;
            first->is_active = false;
            g.catwalkStates->push_back(std::move(first));
        }
        auto& lines = *g.catwalkStates;
        while (lines.size() < kPaddedLineCount) {
            auto line = std::make_unique<CatwalkState>();
            // Ids continue from the last line: after id 4 come 5, 6 and so on.
            line->id = lines.back()->id + 1;
            line->is_active = false;
            lines.push_back(std::move(line));
        }
    }
    CatwalkState& first = *g.catwalkStates->front();
    // Only the first line is raised to level 1; the others may stay at 0.
    if (first.levelCount == 0) first.levelCount = 1;

    if (!g.DeliveryState) g.DeliveryState = std::make_unique<rf::DeliveryState>();

    if (!g.porterState) {
        g.porterState = std::make_unique<PorterState>();
        g.porterState->porterLevel = 1;
    }
    if (g.porterState->porterLevel == 0) g.porterState->porterLevel = 1;

    if (!g.deliveryManStates) {
        g.deliveryManStates.emplace();
        auto man = std::make_unique<PorterState>();
        man->isDeliveryMan = true;
        man->porterLevel = 1;
        g.deliveryManStates->push_back(std::move(man));
    } else {
        for (auto& man : *g.deliveryManStates) {
            // The stored flag is overridden, whatever the file said.
            man->isDeliveryMan = true;
            if (man->porterLevel == 0) man->porterLevel = 1;
        }
    }

    // Lines take the file's save time, replacing their own.
    for (auto& line : *g.catwalkStates) line->lastSaveTime = g.file_updated_time;
}

void SaveManager::SaveCurrentData(GameState& gameState, std::function<void()> onSuccess) {
    // Stamped before the snapshot is taken, so the written document carries this time.
    gameState.file_updated_time = static_cast<int32_t>(Clock::UnixNow());
    if (gameState.catwalkStates) {
        for (auto& line : *gameState.catwalkStates) line->lastSaveTime = gameState.file_updated_time;
    }
    SaveLocaly(gameState, std::move(onSuccess));
}

void SaveManager::SaveLocaly(const GameState& currentSaveInfo, std::function<void()> onSuccess) {
    std::shared_ptr<SaveSnapshot> snapshot = FreeSnapshot();
    snapshot->Take(currentSaveInfo);
    SaveDocument::WarnNonFinite(*snapshot);
    _controller->SaveProgress(std::move(snapshot), std::move(onSuccess));
}

std::shared_ptr<SaveSnapshot> SaveManager::FreeSnapshot() {
    // The writes hold their snapshot until they are done or superseded, and
    // drop it on this (the main) thread: one held here alone is free.
    for (const auto& s : _snapshots) {
        // The count of 1 is the pool's own reference; returning a copy raises it, which marks the
        // snapshot as taken.
        if (s.use_count() == 1) return s;
    }
    return _snapshots.emplace_back(std::make_shared<SaveSnapshot>());
}

}  // namespace rf
