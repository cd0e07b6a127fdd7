#pragma once

#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"

namespace rf {

// A ring filled from twelve o'clock by `fill` (0…1), clockwise or
// counter-clockwise, drawn in its node's rectangle (the ring's outer edge
// touches the shorter side). With fill 1 it is a whole ring, which is how
// the countdown's background is drawn.
class RadialProgressImage final : public Component {
public:
    // Ring thickness as a share of the outer radius.
    static constexpr float kThickness = 0.2f;

    float Fill() const { return _fill; }
    void SetFill(float fill) { _fill = fill < 0 ? 0 : fill > 1 ? 1 : fill; }
    bool Clockwise() const { return _clockwise; }
    void SetClockwise(bool clockwise) { _clockwise = clockwise; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // The arc drawn for the current fill, in degrees counter-clockwise from
    // +x (y up); equal ends for an empty ring.
    float StartDegrees() const;
    float EndDegrees() const;

    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    float _fill = 1.0f;
    bool _clockwise = true;
    Color _color{255, 255, 255, 255};
};

}  // namespace rf
