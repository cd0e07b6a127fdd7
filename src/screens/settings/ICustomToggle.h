#pragma once

#include <functional>

namespace rf {

// An on/off switch as its group (and the tutorial) sees it.
class ICustomToggle {
public:
    using ListenerId = int;

    virtual ~ICustomToggle() = default;
    virtual bool IsBlocked() const = 0;
    virtual void SetBlocked(bool blocked) = 0;
    virtual void Toggle(bool isOn, bool callByLinked) = 0;
    virtual ListenerId AddListener(std::function<void(bool)> listener) = 0;
    virtual void ClearListeners() = 0;
    virtual bool IsEnabled() const = 0;
};

}  // namespace rf
