#pragma once

#include "numbers/LargeNumber.h"
#include "transport/PorterFSMState.h"

namespace rf {

// Loading at the current source.
class DownloadingPorterFsmState final : public PorterFSMState {
public:
    using PorterFSMState::PorterFSMState;

    void Configure() override;
    void Update(float deltaTime) override;
    void Simulate() override;
    StateNames GetName() const override { return StateNames::Downloading; }

    double TimeToDownload() const { return _timeToDownload; }
    // True when this load fills the carrier.
    bool toFool = false;

private:
    double _timeToDownload = 1.0;
    double timer = 0.0;
    LargeNumber result;
};

}  // namespace rf
