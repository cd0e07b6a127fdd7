#pragma once

#include "engine/scene/Component.h"

namespace rf {

// The wallet's coin animation: a quick flip with a bump in size, played on
// the coin's node from its beginning whenever Restart is called.
class CoinPop final : public Component {
public:
    static constexpr float kSeconds = 0.45f;

    void Restart();
    bool IsPlaying() const { return _playing; }
    void Update(float dt) override;

private:
    void Apply();

    float _time = 0.0f;
    bool _playing = false;
};

}  // namespace rf
