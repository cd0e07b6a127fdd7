#pragma once

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "transport/PorterFSMState.h"

namespace rf {

// Unloading at home into the receiver.
class UploadingPorterFsmState final : public PorterFSMState {
public:
    using PorterFSMState::PorterFSMState;

    void Configure() override;
    void Update(float deltaTime) override;
    void Simulate() override;
    StateNames GetName() const override { return StateNames::Uploading; }

    // Progress of the current unloading; kept when the next one starts.
    const ReactiveProperty<float>& GetUploadingProgress() const { return _uploadingProgress; }
    double TimeToUpload() const { return _timeToUpload; }

private:
    ReactiveProperty<float> _uploadingProgress{0.0f};
    double _timeToUpload = 0.0;
    double timer = 0.0;
    LargeNumber result;
};

}  // namespace rf
