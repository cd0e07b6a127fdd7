#pragma once

#include <functional>

namespace rf {

// A popup's show or hide animation.
class IScreenTransitionAnimation {
public:
    virtual ~IScreenTransitionAnimation() = default;
    // Starts the animation; `onEndCallback` is called once when it has finished.
    virtual void PerformAnimation(std::function<void()> onEndCallback) = 0;
    // True from the start of an animation until it has finished.
    virtual bool IsPlaying() const = 0;
};

}  // namespace rf
