/*
 * Builds a porter in two steps and hands sole ownership to the caller; the source list is moved
 * in, not copied.
 */
#include "transport/PorterFactory.h"

#include <utility>

#include "transport/Porter.h"

namespace rf {

std::unique_ptr<Porter> PorterFactory::Create(std::vector<MoneySource*> sources, MoneyReceiver& moneyReceiver,
                                              PorterState& state) {
    auto porter = std::make_unique<Porter>(std::move(sources), moneyReceiver, state, _scheduler);
    porter->Construct(_saveRequester, _playerData);
    return porter;
}

}  // namespace rf
