/*
 * Holds a line's state and generator from spawn to disposal, with the state pointer doubling as
 * the spawned mark.
 */
#include "control/headless/HeadlessCatwalkPresenter.h"

#include "control/headless/HeadlessCatwalkPool.h"
#include "production/IMinerGenerator.h"
#include "state/CatwalkState.h"

namespace rf {

void HeadlessCatwalkPresenter::OnSpawned(CatwalkState& state, HeadlessCatwalkPool& pool) {
    _state = &state;
    _pool = &pool;
    // A reused view would otherwise still show its previous line's values.
    _unlockAvailable = false;
    _positionY = 0.0f;
}

void HeadlessCatwalkPresenter::OnDespawned() {}

void HeadlessCatwalkPresenter::SetGenerator(IMinerGenerator& generator) {
    _generator = &generator;
}

int HeadlessCatwalkPresenter::GetCatwalkId() const {
    return _state != nullptr ? _state->id : -1;
}

void HeadlessCatwalkPresenter::Dispose() {
    _generator = nullptr;
    _state = nullptr;
    // The pool pointer is cleared before the call, so a second Dispose does nothing.
    HeadlessCatwalkPool* pool = _pool;
    _pool = nullptr;
    if (pool != nullptr) pool->Despawn(*this);
}

}  // namespace rf
