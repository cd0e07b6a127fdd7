/*
 * Draws the tutorial's caption plate and holds it at one of two heights on the canvas. A new
 * canvas size and a change of height both end in Place(), which works the geometry out again,
 * while both ways of showing text end in Raise(). Place() reads the stored canvas size, so
 * SetCanvasSize() has to run before the line is shown.
 */
#include "quests/tutorial/TutorLine.h"

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Sprite.h"

namespace rf {

namespace {

constexpr Color kPlate{62, 39, 35, 235};
constexpr Color kFlash{141, 110, 99, 245};

}  // namespace

void TutorLine::RegisterArt(ArtRegistry& art) {
    art.Register(std::string(kPlateArt), [](Shapes& shapes, const Affine2&, Vec2 size, Color tint, float) {
        const float r = size.y * 0.22f;
        shapes.RoundRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, r, {93, 64, 55, 255});
        // Only this inner panel takes the tint, so a colour pulse leaves the 8-unit rim as it is.
        shapes.RoundRect(-size.x * 0.5f + 8.0f, -size.y * 0.5f + 8.0f, size.x - 16.0f, size.y - 16.0f, r - 6.0f, tint);
    });
}

TutorLine::TutorLine(Node& parent, TweenRunner& tweens)
    : _root(parent.CreateChild("TutorLine")),
      _plate(_root.AddComponent<Sprite>(std::string(kPlateArt))),
      _text(_root.CreateChild("Text").AddComponent<Text>()),
      _tweens(tweens) {
    _plate.SetColor(kPlate);
    _text.SetFontSize(kFontSize);
    _text.SetColor({255, 255, 255, 255});
    _text.SetAlignment(TextAlign::Center);
    _text.SetShrinkToFit(true);
    _root.SetActive(false);
}

void TutorLine::SetCanvasSize(Vec2 size) {
    _canvas = size;
    Place();
}

// Measured from the canvas's centre: at a height of 1920 the top place gives 960 - 500 - 190 =
// 270, the bottom one -960 + 40 = -920.
float TutorLine::Bottom(bool atTop) const {
    const float halfH = _canvas.y * 0.5f;
    return atTop ? halfH - kTopOffset - kHeight : -halfH + kBottomOffset;
}

void TutorLine::Place() {
    const Vec2 size{_canvas.x - 2.0f * kSideMargin, kHeight};
    _root.SetSize(size);
    _text.GetNode().SetSize({size.x - 60.0f, size.y - 30.0f});
    // The art is drawn around the node's centre, hence half the height above the bottom edge.
    _root.SetLocalPosition(0.0f, Bottom(_atTop) + kHeight * 0.5f);
}

void TutorLine::Show(const Msg& text) {
    _text.SetText(text);
    Raise();
}

void TutorLine::Show(std::string_view text) {
    _text.SetText(text);
    Raise();
}

void TutorLine::Raise() {
    _root.SetActive(true);
    // Over the overlay and its arrow.
    _root.SetAsLastSibling();
}

void TutorLine::Hide() {
    _root.SetActive(false);
}

void TutorLine::SetAtTop(bool atTop) {
    if (atTop == _atTop) return;
    _atTop = atTop;
    Place();
}

void TutorLine::Pulse() {
    if (!IsShown()) return;
    _pulse = TweenHandle{};
    // Back to rest first, so a pulse that interrupts another does not start from a half-grown or
    // half-lit plate.
    _root.SetLocalScale(1.0f);
    _plate.SetColor(kPlate);
    TweenOptions options;
    options.loops = 2;
    options.loopType = LoopType::Yoyo;
    options.owner = &_root;
    if (!Motion::Reduced()) {
        _pulse = _tweens.Scale(_root, {kPulseScale, kPulseScale}, kPulseSeconds, options);
        return;
    }
    // Reduced motion: the plate flashes brighter instead of growing.
    _pulse = _tweens.Float(
        0.0f, 1.0f, kPulseSeconds,
        [this](float t) {
            // At t = 0.5 red 62 becomes 101 (101.5 cut down); alpha stays at the plate's 235.
            const auto mix = [t](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * t);
            };
            _plate.SetColor({mix(kPlate.r, kFlash.r), mix(kPlate.g, kFlash.g), mix(kPlate.b, kFlash.b), kPlate.a});
        },
        options);
}

}  // namespace rf
