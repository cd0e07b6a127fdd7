#pragma once

#include "production/ICatwalkPresenter.h"

namespace rf {

class CatwalkState;
class HeadlessCatwalkPool;
class IMinerGenerator;

// A line view without pictures: it keeps what the line system hands it, so
// the line system shows and hides lines as it does for the drawn views (a
// tap goes to the line system's TapLine, which needs the line shown).
class HeadlessCatwalkPresenter final : public ICatwalkPresenter {
public:
    HeadlessCatwalkPresenter() = default;
    HeadlessCatwalkPresenter(const HeadlessCatwalkPresenter&) = delete;
    HeadlessCatwalkPresenter& operator=(const HeadlessCatwalkPresenter&) = delete;

    // Pool callbacks.
    void OnSpawned(CatwalkState& state, HeadlessCatwalkPool& pool);
    void OnDespawned();

    // ICatwalkPresenter
    void SetGenerator(IMinerGenerator& generator) override;
    void SetPositionY(float y) override { _positionY = y; }
    void SetUnlockAvailable() override { _unlockAvailable = true; }
    int GetCatwalkId() const override;
    void Dispose() override;

    bool IsSpawned() const { return _state != nullptr; }
    CatwalkState* State() const { return _state; }
    IMinerGenerator* Generator() const { return _generator; }
    float PositionY() const { return _positionY; }
    bool IsUnlockAvailable() const { return _unlockAvailable; }

private:
    CatwalkState* _state = nullptr;
    HeadlessCatwalkPool* _pool = nullptr;
    IMinerGenerator* _generator = nullptr;
    float _positionY = 0.0f;
    bool _unlockAvailable = false;
};

}  // namespace rf
