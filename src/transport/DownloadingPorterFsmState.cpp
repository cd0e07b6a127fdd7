/*
 * Times one load and then moves the money from the current source into the carrier's record.
 * Configure fixes the duration and whether the carrier will be full, Update counts the time and
 * makes the transfer, and the carrier then changes to Moving. Simulate drives the same Update with
 * offline time, so both modes share one transfer path.
 */
#include "transport/DownloadingPorterFsmState.h"

#include "state/MoneyInterfaces.h"
#include "state/PorterState.h"
#include "transport/Porter.h"

namespace rf {

void DownloadingPorterFsmState::Configure() {
    result = LargeNumber{};
    _timeToDownload = 1.0;
    const MoneySource& source = _porter.GetCurrentTarget();
    const LargeNumber left = _porter.GetLeftCapacity();
    // The lift decides here whether this load fills it; what it then takes at
    // the end follows that decision even if the line's stock grew meanwhile.
    LargeNumber amount;
    if (source.Money() <= left) {
        amount = source.Money();
        toFool = false;
    } else {
        amount = left;
        toFool = true;
    }
    // Seconds are amount divided by speed: 500 at a speed of 100 takes about 5.
    const float reciprocal = 1.0f / _porter.LoadingSpeed();
    result = LargeNumber::MulDoubleNonAlloc(result, amount, reciprocal);
    _timeToDownload = result.TryParseToDouble();
    if (_porter.State().isDeliveryMan) {
        _timeToDownload = 1.0;
    } else if (source.Money().coefficient == 0.0) {
        // An empty line costs the lift no time. The first Update then finishes at once, and its
        // progress division is never reached with zero.
        _timeToDownload = 0.0;
    }
    timer = 0.0;
}

void DownloadingPorterFsmState::Update(float deltaTime) {
    timer += deltaTime;
    if (timer < _timeToDownload) {
        _porter.UpdateLoadingProgress(static_cast<float>(timer / _timeToDownload));
        StopSimulation();
        return;
    }
    timer = 0.0;
    _porter.UpdateLoadingProgress(1.0f);

    MoneySource& source = _porter.GetCurrentTarget();
    PorterState& state = _porter.State();
    if (state.isDeliveryMan) {
        // The warehouse may have filled up during the fixed second.
        toFool = source.Money() > _porter.GetLeftCapacity();
    }
    if (toFool) {
        result = _porter.GetLeftCapacity();
        source.DecrementAmount(result);
        state.IncrementAmount(result);
    } else {
        // The amount is read before ClearMoney empties the source.
        result = source.Money();
        state.IncrementAmount(result);
        source.ClearMoney();
    }
    _porter.NoteLoaded(result, toFool);
    _porter.IncrementTarget();
    _porter.ForceSaveData();
    _porter.ChangeState(StateNames::Moving);
}

void DownloadingPorterFsmState::Simulate() {
    if (_porter.State().simulatedTime.Value() <= 0.0f) {
        return;
    }
    // The extra 0.0001 carries the timer past the limit despite rounding to float, so a full step
    // does not end just short.
    Update(CheckSimulationTime(static_cast<float>(_timeToDownload - timer + 0.0001)));
}

}  // namespace rf
