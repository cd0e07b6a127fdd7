#include "screens/hud/CoinPop.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace rf {

void CoinPop::Restart() {
    _time = 0.0f;
    _playing = true;
    Apply();
}

void CoinPop::Update(float dt) {
    if (!_playing) return;
    _time += dt;
    if (_time >= kSeconds) {
        _playing = false;
        GetNode().SetLocalScale(1.0f);
        return;
    }
    Apply();
}

void CoinPop::Apply() {
    constexpr float kPi = 3.14159265f;
    const float t = _time / kSeconds;
    // One turn about the vertical axis; the face never shrinks to a line.
    const float flip = std::abs(std::cos(t * 2.0f * kPi));
    const float bump = 1.0f + 0.25f * std::sin(t * kPi);
    GetNode().SetLocalScale({bump * (0.15f + 0.85f * flip), bump});
}

}  // namespace rf
