#include "screens/hud/HudLayout.h"

#include "screens/CanvasFit.h"
#include "screens/hud/HeaderPresenter.h"

namespace rf::HudLayout {

namespace {
// The disc's centre below the header at scale 1, and the room kept between it
// and the card.
constexpr float kDiscBelowHeader = 150.0f;
constexpr float kGap = 20.0f;
}  // namespace

float CardScale(Vec2 canvas) {
    return CanvasFit(canvas, {kCardWidth + 2.0f * kCardMarginX, 0.0f});
}

float CardTop(Vec2 canvas) {
    // The margin under the header shrinks with the header.
    return canvas.y * 0.5f - kCardMarginTop * HeaderPresenter::ScaleFor(canvas);
}

float CardBottom(Vec2 canvas) {
    return CardTop(canvas) - kCardHeight * CardScale(canvas);
}

float CardRight(Vec2 canvas) {
    return -canvas.x * 0.5f + kCardMarginX + kCardWidth * CardScale(canvas);
}

Vec2 DiscCentre(Vec2 canvas) {
    const float header = HeaderPresenter::ScaleFor(canvas);
    const float x = canvas.x * 0.5f - kDiscFromRight;
    const float beside = canvas.y * 0.5f - (HeaderPresenter::kHeight + kDiscBelowHeader) * header;
    if (x - kDiscSize * 0.5f >= CardRight(canvas) + kGap) return {x, beside};
    return {x, CardBottom(canvas) - kGap - kDiscSize * 0.5f};
}

}  // namespace rf::HudLayout
