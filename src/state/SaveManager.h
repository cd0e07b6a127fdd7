#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "state/LocalSaveController.h"

namespace rf {

class GameState;
struct GameSettings;
struct SaveSnapshot;

// The top layer of saving: stamps the save time, turns the game into its
// document and back, and repairs or completes a loaded game against the
// settings.
class SaveManager {
public:
    explicit SaveManager(std::unique_ptr<LocalSaveController> controller);

    // Loads the save (or starts a new game when there is none, or when
    // FreshStart is set) and hands over the validated game.
    // A save that cannot be opened starts nothing: onUnavailable gets why.
    void RetrieveLocalSave(std::function<void(std::unique_ptr<GameState>)> onSuccess, GameSettings& gameSetting,
                           std::function<void(const std::string&)> onUnavailable = {});
    // Repairs a loaded game or completes a new one.
    static void ValidateInfo(GameState& gameState, GameSettings& gameSetting);
    // ValidateInfo without the settings' step (the lines, lift, delivery men
    // and warehouse alone), for tools that have no settings.
    static void CompleteState(GameState& gameState);

    // Stamps file_updated_time and every line's lastSaveTime with now, then
    // saves. onSuccess runs after a successful write.
    void SaveCurrentData(GameState& gameState, std::function<void()> onSuccess);
    // Copies the game's numbers into a snapshot and hands it on; the
    // document and its cipher are made on the saving worker, so the calling
    // frame (the 3-second tick's) allocates next to nothing once warm.
    void SaveLocaly(const GameState& currentSaveInfo, std::function<void()> onSuccess);

    LocalSaveController& Controller() { return *_controller; }

private:
    // A snapshot no write is reading any more, or a new one.
    std::shared_ptr<SaveSnapshot> FreeSnapshot();

    std::unique_ptr<LocalSaveController> _controller;
    // Kept for reuse: one while a write is in flight, more only when saves
    // come faster than the worker writes them.
    std::vector<std::shared_ptr<SaveSnapshot>> _snapshots;
};

}  // namespace rf
