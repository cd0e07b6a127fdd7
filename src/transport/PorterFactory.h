#pragma once

#include "transport/IPorterFactory.h"

namespace rf {

class Scheduler;
class ISaveRequester;
class PlayerData;

// The game's carrier factory: the constructor, then Construct with the save
// requester and the player data.
class PorterFactory final : public IPorterFactory {
public:
    PorterFactory(Scheduler& scheduler, ISaveRequester& saveRequester, PlayerData& playerData)
        : _scheduler(scheduler), _saveRequester(saveRequester), _playerData(playerData) {}

    std::unique_ptr<Porter> Create(std::vector<MoneySource*> sources, MoneyReceiver& moneyReceiver,
                                   PorterState& state) override;

private:
    Scheduler& _scheduler;
    ISaveRequester& _saveRequester;
    PlayerData& _playerData;
};

}  // namespace rf
