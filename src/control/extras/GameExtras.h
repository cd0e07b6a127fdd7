#pragma once

#include <string>

#include "control/ads/RewardedVideoAdsState.h"
#include "control/extras/CashRate.h"
#include "control/extras/StatisticsTracker.h"
#include "control/extras/WelcomeBackDouble.h"
#include "engine/Reactive.h"

namespace rf {

class GameController;
class LocalStorageHelper;
class PlayerData;

// What the game keeps beside the design's own rules: the cash's measured
// growth (time until a price is affordable), the statistics record and the
// welcome-back double offer. Built with the main scene's systems and run
// after the controller every frame.
class GameExtras {
public:
    // `storage` is the save's; `statisticsPath` the record's file.
    GameExtras(PlayerData& playerData, GameController& controller, LocalStorageHelper& storage,
               std::string statisticsPath);
    ~GameExtras();
    GameExtras(const GameExtras&) = delete;
    GameExtras& operator=(const GameExtras&) = delete;

    void Update(double deltaSeconds);

    const CashRate& Rate() const { return _rate; }
    const StatisticsTracker& Statistics() const { return _statistics; }
    StatisticsTracker& Statistics() { return _statistics; }
    const WelcomeBackDouble& Double() const { return _double; }
    // The video shown for the double offer ended so; returns what it paid.
    LargeNumber ClaimDouble(RewardedVideoAdsState result);

private:
    void OnDataReady(bool ready);

    PlayerData& _playerData;
    GameController& _controller;
    CashRate _rate;
    StatisticsTracker _statistics;
    WelcomeBackDouble _double;
    Subscription _dataReady;
};

}  // namespace rf
