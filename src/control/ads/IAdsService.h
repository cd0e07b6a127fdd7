#pragma once

#include <string_view>

#include "control/ads/IAdsListener.h"

namespace rf {

// A rewarded-video ads service.
class IAdsService {
public:
    virtual ~IAdsService() = default;
    // Listeners are not owned; one added twice is called once.
    virtual void AddListener(IAdsListener* listener) = 0;
    virtual void RemoveListener(IAdsListener* listener) = 0;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // The outcome comes back through the listeners.
    virtual void Show(std::string_view placementId) = 0;
};

}  // namespace rf
