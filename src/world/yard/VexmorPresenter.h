#pragma once

#include "engine/scene/Component.h"

namespace rf {

class SpineAnimation;

// The rocket builder: stands by the rocket and throws money into the air,
// at double speed, each time a delivery arrives; idles otherwise.
class VexmorPresenter final : public Component {
public:
    static constexpr float kIdleSeconds = 1.6f;
    static constexpr float kThrowSeconds = 0.9f;

    // Defines the two clips on `skeletonAnim` and starts idling.
    explicit VexmorPresenter(SpineAnimation& skeletonAnim);

    void ThrowMoney();
    void Tick();

    bool IsThrowing() const;
    int Throws() const { return _throws; }

private:
    SpineAnimation& skeletonAnim;
    int _throws = 0;
};

}  // namespace rf
