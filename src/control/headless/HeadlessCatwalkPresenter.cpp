/*
 * Ties one line's state and generator to a tap button. OnSpawned binds the state, SetGenerator
 * subscribes to the generator's running flag, and HandleModelClicked starts a cycle and disarms
 * the button until that flag falls.
 */
#include "control/headless/HeadlessCatwalkPresenter.h"

#include "control/headless/HeadlessCatwalkPool.h"
#include "production/IMinerGenerator.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/CatwalkState.h"
#include "state/ISaveRequester.h"

namespace rf {

void HeadlessCatwalkPresenter::OnSpawned(CatwalkState& state, HeadlessCatwalkPool& pool) {
    _state = &state;
    _pool = &pool;
    _unlockAvailable = false;
    _positionY = 0.0f;
}

void HeadlessCatwalkPresenter::OnDespawned() {}

void HeadlessCatwalkPresenter::SetGenerator(IMinerGenerator& generator) {
    // The old subscription goes first, so only the latest generator can re-arm the button.
    _compDisposable.Clear();
    _generator = &generator;
    _compDisposable += generator.OnChangeActiveState().Subscribe([this](const bool& running) {
        if (!running && _generator != nullptr && !_generator->IsAutoMiner()) _activateButtonInteractible = true;
    });
}

int HeadlessCatwalkPresenter::GetCatwalkId() const {
    return _state != nullptr ? _state->id : -1;
}

void HeadlessCatwalkPresenter::Dispose() {
    _compDisposable.Clear();
    _generator = nullptr;
    _state = nullptr;
    // Taken to a local and cleared before the call, so a second Dispose does not reach the pool
    // again.
    HeadlessCatwalkPool* pool = _pool;
    _pool = nullptr;
    if (pool != nullptr) pool->Despawn(*this);
}

bool HeadlessCatwalkPresenter::HandleModelClicked() {
    if (_generator == nullptr) return false;
    bool started = false;
    if (_activateButtonInteractible) {
        // Disarmed before Activate, so a re-arm that happens during the call is not overwritten.
        _activateButtonInteractible = false;
        _generator->Activate();
        if (_saveRequester != nullptr) _saveRequester->ForceSaveData();
        started = true;
    }
    // Sent for a tap that started nothing as well.
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::worker_clicked),
        {{std::string(ToString(AnalyticsKeys::line_number)), static_cast<int32_t>(_generator->GetMinerId() + 1)}});
    return started;
}

}  // namespace rf
