/*
 * Keeps the one loaded game and answers for everything that needs it. TryToSignIn drops the
 * present game and asks the save manager for the stored one; success runs through TakeState, which
 * stores the game before raising the data-ready flag, while failure keeps the reason and leaves
 * the flag down. Each load carries a generation number, so a result that a newer load, a clear or
 * the destructor has overtaken is dropped. Saving, the manager check and the analytics properties
 * read the stored game and each handle its absence.
 */
#include "state/PlayerData.h"

#include "engine/Log.h"
#include "state/AnalyticsKeys.h"
#include "state/GameState.h"
#include "state/PrefsHelper.h"
#include "state/SaveManager.h"

namespace rf {

PlayerData::PlayerData(std::vector<GameSettings>& gameSettings, SaveManager& saveManager)
    : _gameSettings(gameSettings), _saveManager(saveManager), _self(std::make_shared<PlayerData*>(this)) {
    TryToSignIn();
}

// The load callbacks test the shared cell as well as its lifetime, so emptying it first turns away
// one that arrives while the members are being torn down.
PlayerData::~PlayerData() {
    *_self = nullptr;
    _isDataReady.Dispose();
}

void PlayerData::TryToSignIn() {
    _gameStates.clear();
    // This pointer leads into _gameStates, so it is reset wherever that list is emptied.
    _currentGameState = nullptr;
    _isDataReady.SetValue(false);
    _unavailable.clear();
    // Ties both callbacks to this load: if a second call raises the counter from 1 to 2, a result
    // still on its way for 1 finds a mismatch and its game is discarded.
    const uint64_t generation = ++_loadGeneration;
    std::weak_ptr<PlayerData*> self = _self;
    _saveManager.RetrieveLocalSave(
        [self, generation](std::unique_ptr<GameState> state) {
            auto owner = self.lock();
            if (!owner || !*owner || (*owner)->_loadGeneration != generation) return;
            (*owner)->TakeState(std::move(state));
        },
        _gameSettings.at(0),
        [self, generation](const std::string& why) {
            auto owner = self.lock();
            if (!owner || !*owner || (*owner)->_loadGeneration != generation) return;
            (*owner)->_unavailable = why;
        });
}

void PlayerData::TakeState(std::unique_ptr<GameState> state) {
    const SaveLoadReport& report = _saveManager.Controller().LastLoad();
    _damagedSave = report.damaged;
    _damagedReason = report.reason;
    // Read before the move below empties `state`; the game itself stays at its address, so the
    // pointer remains good.
    _currentGameState = state.get();
    _gameStates.push_back(std::move(state));
    // Comes last, because an observer of the flag may ask for the current game at once.
    _isDataReady.SetValue(true);
}

GameSettings* PlayerData::GetCurrentGameSettings() const {
    for (auto& s : _gameSettings)
        if (s.gameType == currentGameType) return &s;
    return nullptr;
}

bool PlayerData::SavesGame() const {
    return PrefsHelper::GetTutorPhase() != 0;
}

void PlayerData::SaveCurrentData() {
    if (!SavesGame()) return;
    if (_gameStates.empty()) {
        Log::Warning("save requested before the game was loaded; ignored");
        return;
    }
    _saveManager.SaveCurrentData(*_gameStates[0], nullptr);
}

void PlayerData::ClearState() {
    for (auto& s : _gameStates) s->Dispose();
    _gameStates.clear();
    _currentGameState = nullptr;
    ++_loadGeneration;  // a load still running belongs to the cleared game
    _isDataReady.SetValue(false);
}

bool PlayerData::HasAllManagers() const {
    const GameState* g = _currentGameState;
    if (!g || !g->porterState || !g->porterState->is_auto) return false;
    // One manager per group is enough: with one managed line among three, `line` ends true. An
    // absent list counts as having none.
    bool man = false;
    if (g->deliveryManStates)
        for (const auto& m : *g->deliveryManStates) man = man || m->is_auto;
    bool line = false;
    if (g->catwalkStates)
        for (const auto& l : *g->catwalkStates) line = line || l->is_auto;
    return man && line;
}

void PlayerData::SetCustomUserProperties() {
    // Emptied first, so that a property the present game lacks does not linger from an earlier
    // one.
    customUserProperties.clear();
    const GameState* g = _currentGameState;
    // Before a game is loaded there is nobody to describe.
    if (!g) return;
    auto set = [this](AnalyticsKeys key, AnalyticsValue value) {
        customUserProperties[std::string(ToString(key))] = std::move(value);
    };
    set(AnalyticsKeys::current_balance, g->playerMoney.Value().ToString());
    if (g->catwalkStates && !g->catwalkStates->empty()) {
        const CatwalkState& line = *g->catwalkStates->front();
        set(AnalyticsKeys::line_level, static_cast<int32_t>(line.levelCount));
        set(AnalyticsKeys::line_manager_hired, line.is_auto);
    }
    if (g->deliveryManStates && !g->deliveryManStates->empty()) {
        const PorterState& man = *g->deliveryManStates->front();
        set(AnalyticsKeys::shop_level, man.porterLevel);
        set(AnalyticsKeys::shop_manager_hired, man.is_auto);
    }
    // Only a game not yet completed by validation can lack its lift.
    if (g->porterState) {
        set(AnalyticsKeys::warehouse_level, g->porterState->porterLevel);
        set(AnalyticsKeys::warehouse_manager_hired, g->porterState->is_auto);
    }
    AnalyticsManager::SetCustomUserProperties(customUserProperties);
}

int32_t PlayerData::GetLastSaveTime() const {
    return _currentGameState ? _currentGameState->file_updated_time : 0;
}

void PlayerData::AcknowledgeDamagedSave() {
    _damagedSave = false;
    _damagedReason.clear();
}

}  // namespace rf
