#pragma once

#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/Tween.h"

namespace rf {

class ArtRegistry;
class Sprite;

// The tutorial's line of text: what the step's object does, on a plate
// across the screen's top (under the head-up display) or its bottom,
// whichever leaves the target and its arrow uncovered. It takes no taps.
class TutorLine {
public:
    static constexpr std::string_view kPlateArt = "tutor_line_plate";
    // From the canvas's top edge to the plate's: clear of the cash bar and
    // the quest panel.
    static constexpr float kTopOffset = 500.0f;
    static constexpr float kBottomOffset = 40.0f;
    static constexpr float kSideMargin = 40.0f;
    static constexpr float kHeight = 190.0f;
    static constexpr float kFontSize = 52.0f;
    static constexpr float kPulseScale = 1.08f;
    static constexpr float kPulseSeconds = 0.12f;
    static void RegisterArt(ArtRegistry& art);

    TutorLine(Node& parent, TweenRunner& tweens);
    TutorLine(const TutorLine&) = delete;
    TutorLine& operator=(const TutorLine&) = delete;

    void SetCanvasSize(Vec2 size);
    void Show(std::string_view text);
    // In the language in use, again when it changes.
    void Show(const Msg& text);
    void Hide();
    bool IsShown() const { return _root.ActiveSelf(); }
    // At the top (the default) or the bottom of the screen.
    void SetAtTop(bool atTop);
    bool IsAtTop() const { return _atTop; }
    // The plate grows a little and back: a tap the tutorial held back.
    void Pulse();

    Node& Root() const { return _root; }
    const Text& Caption() const { return _text; }
    // The plate's rectangle in canvas units at either place.
    float Bottom(bool atTop) const;
    float Top(bool atTop) const { return Bottom(atTop) + kHeight; }

private:
    void Raise();
    void Place();

    Node& _root;
    Sprite& _plate;
    Text& _text;
    TweenRunner& _tweens;
    TweenHandle _pulse;
    Vec2 _canvas{};
    bool _atTop = true;
};

}  // namespace rf
