#pragma once

#include <string>
#include <string_view>

#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"

namespace rf {

class CanvasGroup;
class Node;
class Text;

// A short line on a dark plate low on the canvas that says what a key just
// did (the M key's sound and music), shown for a moment and faded out.
class Toast final : public Component {
public:
    static constexpr float kShownSeconds = 1.6f;
    static constexpr float kFadeSeconds = 0.4f;

    // Builds its node on `canvas`, hidden: `name` of `size` (two lines of
    // text fit a plate 150 high), `bottomGap` above the canvas's bottom edge.
    static Toast& Create(Node& canvas, std::string_view name = "Toast", Vec2 size = {620.0f, 96.0f},
                         float bottomGap = 420.0f);

    void Show(std::string_view text) { Show(text, kShownSeconds); }
    // For a line that takes longer to read.
    void Show(std::string_view text, float seconds);
    // A text shown in the language in use, again if it changes meanwhile.
    void Show(const Msg& text) { Show(text, kShownSeconds); }
    void Show(const Msg& text, float seconds);
    bool IsShown() const;
    const std::string& ShownText() const;
    // Above the canvas's bottom edge, over everything else.
    void SetCanvasSize(Vec2 size);
    void Update(float dt) override;

private:
    void Appear(float seconds);
    Text* _text = nullptr;
    CanvasGroup* _group = nullptr;
    float _left = 0.0f;
    float _bottomGap = 0.0f;
};

}  // namespace rf
