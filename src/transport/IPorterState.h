#pragma once

namespace rf {

// One state of a carrier's machine, as the carrier drives it each frame.
class IPorterState {
public:
    virtual ~IPorterState() = default;
    virtual void Update(float deltaTime) = 0;
};

}  // namespace rf
