#pragma once

#include "engine/Reactive.h"
#include "production/ICatwalkPresenter.h"

namespace rf {

class CatwalkState;
class HeadlessCatwalkPool;
class IMinerGenerator;
class ISaveRequester;

// A line view without pictures: it keeps what the line system hands it and
// does to the simulation exactly what the drawn view does (a tap starts a
// manual cycle and asks for a save; it re-arms when that cycle ends).
class HeadlessCatwalkPresenter final : public ICatwalkPresenter {
public:
    HeadlessCatwalkPresenter() = default;
    HeadlessCatwalkPresenter(const HeadlessCatwalkPresenter&) = delete;
    HeadlessCatwalkPresenter& operator=(const HeadlessCatwalkPresenter&) = delete;

    void SetSaveRequester(ISaveRequester* saveRequester) { _saveRequester = saveRequester; }

    // Pool callbacks.
    void OnSpawned(CatwalkState& state, HeadlessCatwalkPool& pool);
    void OnDespawned();

    // ICatwalkPresenter
    void SetGenerator(IMinerGenerator& generator) override;
    void SetPositionY(float y) override { _positionY = y; }
    void SetUnlockAvailable() override { _unlockAvailable = true; }
    int GetCatwalkId() const override;
    void Dispose() override;

    // The tap on the worker. Returns whether it started a cycle.
    bool HandleModelClicked();

    bool IsSpawned() const { return _state != nullptr; }
    CatwalkState* State() const { return _state; }
    IMinerGenerator* Generator() const { return _generator; }
    float PositionY() const { return _positionY; }
    bool IsUnlockAvailable() const { return _unlockAvailable; }
    bool IsTapArmed() const { return _activateButtonInteractible; }

private:
    ISaveRequester* _saveRequester = nullptr;
    CatwalkState* _state = nullptr;
    HeadlessCatwalkPool* _pool = nullptr;
    IMinerGenerator* _generator = nullptr;
    float _positionY = 0.0f;
    bool _unlockAvailable = false;
    // Re-armed only when a manual cycle ends, never at spawn (as the drawn view).
    bool _activateButtonInteractible = true;
    SubscriptionBag _compDisposable;
};

}  // namespace rf
