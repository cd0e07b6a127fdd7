#include "control/extras/GameExtras.h"

#include <utility>

#include "control/GameController.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

GameExtras::GameExtras(PlayerData& playerData, GameController& controller, LocalStorageHelper& storage,
                       std::string statisticsPath)
    : _playerData(playerData), _controller(controller), _statistics(storage, std::move(statisticsPath)) {
    _rate.SetOnEarned([this](const LargeNumber& amount) { _statistics.AddEarned(amount); });
    _controller.SetOfflineEarningsListener([this](const LargeNumber& total, bool offered) {
        _rate.Discount(total);
        _statistics.AddEarnedAway(total);
        if (offered) _double.Offer(total);
    });
    _controller.SetSavedListener([this] { _statistics.SaveWithGame(); });
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
}

GameExtras::~GameExtras() {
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
    _rate.Update(deltaSeconds);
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
