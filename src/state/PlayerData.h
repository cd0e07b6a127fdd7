#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Reactive.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsManager.h"

namespace rf {

class GameState;
class SaveManager;

// Owns the one current game: loads it at start and after a reload, repairs
// or creates it against the settings, raises the data-ready flag, and saves
// it on request. Lives for the whole run.
class PlayerData {
public:
    // Stores both, then starts loading.
    PlayerData(std::vector<GameSettings>& gameSettings, SaveManager& saveManager);
    ~PlayerData();
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // True while a validated current game exists.
    const ReactiveProperty<bool>& IsDataReady() const { return _isDataReady; }

    void TryToSignIn();
    GameState* GetCurrentState() const { return _currentGameState; }
    // The first settings of the current game type, or null.
    GameSettings* GetCurrentGameSettings() const;
    // Nothing is saved while the first tutorial phase runs.
    void SaveCurrentData();
    // False while a new player is in the tutorial's guided first steps:
    // nothing is written until they are done, and a restart begins anew.
    bool SavesGame() const;
    void ClearState();
    // The lift, a delivery man and a line all run on managers.
    bool HasAllManagers() const;
    int32_t GetLastSaveTime() const;
    // Fills customUserProperties from the current game (cash, line 0, the
    // first delivery man, the lift) and hands them to analytics.
    void SetCustomUserProperties();

    // A save file existed but could not be used (it is kept aside); the game
    // tells the player once and then calls AcknowledgeDamagedSave.
    bool LoadedFromDamagedSave() const { return _damagedSave; }
    const std::string& DamagedSaveReason() const { return _damagedReason; }
    void AcknowledgeDamagedSave();
    // Why the save could not be opened; the data never becomes ready then.
    const std::string& UnavailableReason() const { return _unavailable; }

    GameType currentGameType = GameType::MainGame;
    std::map<std::string, AnalyticsValue> customUserProperties;

private:
    void TakeState(std::unique_ptr<GameState> state);

    std::vector<std::unique_ptr<GameState>> _gameStates;
    GameState* _currentGameState = nullptr;
    std::vector<GameSettings>& _gameSettings;
    SaveManager& _saveManager;
    ReactiveProperty<bool> _isDataReady{false};
    bool _damagedSave = false;
    std::string _damagedReason;
    std::string _unavailable;
    // Loads still in flight when the player data goes away must not call it.
    std::shared_ptr<PlayerData*> _self;
    uint64_t _loadGeneration = 0;
};

}  // namespace rf
