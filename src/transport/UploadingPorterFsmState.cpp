/*
 * Times a porter's unloading and then settles it. Configure derives the duration and zeroes the
 * timer; Update counts up to it, then uploads and clears the money, saves and picks the next
 * state. Simulate feeds offline time through the same Update, so both paths finish alike.
 */
#include "transport/UploadingPorterFsmState.h"

#include <functional>
#include <utility>

#include "state/GlobalConstant.h"
#include "state/PorterState.h"
#include "transport/Porter.h"

namespace rf {

void UploadingPorterFsmState::Configure() {
    const PorterState& state = _porter.State();
    if (state.isDeliveryMan) {
        _timeToUpload = GlobalConstant::deliveryManUploadDuration;
    } else {
        const float reciprocal = 1.0f / _porter.LoadingSpeed();
        // Money divided by loading speed gives the duration: 500 at speed 50 is 500 * 0.02 = 10 s.
        result = LargeNumber::MulDoubleNonAlloc(result, state.Money(), reciprocal);
        _timeToUpload = result.TryParseToDouble();
    }
    timer = 0.0;
}

void UploadingPorterFsmState::Update(float deltaTime) {
    timer += deltaTime;
    if (timer < _timeToUpload) {
        const float progress = static_cast<float>(timer / _timeToUpload);
        _uploadingProgress.SetValueAndForceNotify(progress);
        _porter.UpdateLoadingProgress(progress);
        // Offline time too short to finish ends the run here; timer keeps the part already done.
        StopSimulation();
        return;
    }
    timer = 0.0;
    _porter.UpdateLoadingProgress(1.0f);

    PorterState& state = _porter.State();
    _porter.UploadMoney();
    state.ClearMoney();
    _porter.ToFirstTarget();
    _porter.ForceSaveData();
    if ((state.is_auto && _porter.IsSourcesHaveMoney()) || _porter.isIdleOnWarehouse) {
        _porter.ChangeState(StateNames::Moving);
    } else {
        _porter.ChangeState(StateNames::Idle);
    }
    // Cleared before the call, so a callback that asks for the next cycle
    // keeps its own request.
    if (state.OnFinishCycle) {
        std::function<void()> onFinish = std::exchange(state.OnFinishCycle, nullptr);
        onFinish();
    }
    _porter.NoteCycleEnded();
}

void UploadingPorterFsmState::Simulate() {
    if (_porter.State().simulatedTime.Value() <= 0.0f) {
        return;
    }
    // The extra 0.0001 s offsets rounding that could leave timer just under _timeToUpload.
    Update(CheckSimulationTime(static_cast<float>(_timeToUpload - timer + 0.0001)));
}

}  // namespace rf
