#pragma once

#include <memory>
#include <vector>

namespace rf {

class MoneySource;
class MoneyReceiver;
class PorterState;
class Porter;

// Creates carriers ready to run: constructed over their sources, receiver
// and record, then given their collaborators.
class IPorterFactory {
public:
    virtual ~IPorterFactory() = default;
    virtual std::unique_ptr<Porter> Create(std::vector<MoneySource*> sources, MoneyReceiver& moneyReceiver,
                                           PorterState& state) = 0;
};

}  // namespace rf
