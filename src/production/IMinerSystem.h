#pragma once

#include <vector>

#include "engine/Reactive.h"

namespace rf {

class ICatwalkPresenter;
class MinerGenerator;

// The line system as the controller and views see it.
class IMinerSystem {
public:
    virtual ~IMinerSystem() = default;
    virtual void Update(float deltaTime) = 0;
    virtual const ReactiveProperty<bool>& GetNeedSaveRP() const = 0;
    virtual void CalculateOfflineEarnings(int timeToSkip, int lastSaveTime) = 0;
    virtual bool IsWelcomeBackAwailable() const = 0;
    virtual const ReactiveProperty<bool>& GetOfflineMinedResult() const = 0;
    virtual int getLastTimeSkip() const = 0;
    virtual const LNReactiveProperty& IdleApsSum() const = 0;
    virtual const std::vector<ICatwalkPresenter*>& GetCatwalks() const = 0;
    // The generator of line `id`, or null. Special rolls set their factors on
    // it; a system without real lines has none.
    virtual MinerGenerator* FindGenerator(int /*id*/) const { return nullptr; }
};

}  // namespace rf
