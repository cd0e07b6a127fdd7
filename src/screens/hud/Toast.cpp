/*
 * Builds a hidden plate with a text on it and runs its short life. Both Show overloads set the
 * text and hand over to Appear, which restarts the countdown that Update runs down, fading and
 * then hiding the node. Create fills the pointers the other methods use, but the plate gets its
 * place only from SetCanvasSize.
 */
#include "screens/hud/Toast.h"

#include <algorithm>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "screens/art/HudArt.h"

namespace rf {

namespace {
constexpr float kFontSize = 44.0f;
}  // namespace

Toast& Toast::Create(Node& canvas, std::string_view name, Vec2 size, float bottomGap) {
    Node& node = canvas.CreateChild(std::string(name));
    node.SetSize(size);
    node.AddComponent<Sprite>(std::string(HudArt::kWallet));
    Toast& toast = node.AddComponent<Toast>();
    toast._group = &node.AddComponent<CanvasGroup>();
    toast._bottomGap = bottomGap;
    Node& label = node.CreateChild("Text");
    label.SetSize({size.x - 40.0f, size.y});
    toast._text = &label.AddComponent<Text>();
    toast._text->SetFontSize(kFontSize);
    toast._text->SetColor({255, 255, 255, 255});
    toast._text->SetAlignment(TextAlign::Center);
    toast._text->SetShrinkToFit(true);
    node.SetActive(false);
    return toast;
}

void Toast::Show(std::string_view text, float seconds) {
    _text->SetText(text);
    Appear(seconds);
}

void Toast::Show(const Msg& text, float seconds) {
    _text->SetText(text);
    Appear(seconds);
}

void Toast::Appear(float seconds) {
    // The fade comes on top of the time asked for: 1.6 seconds make 2.0 in all. A Show during the
    // fade starts over.
    _left = seconds + kFadeSeconds;
    _group->SetAlpha(1.0f);
    GetNode().SetAsLastSibling();
    GetNode().SetActive(true);
}

bool Toast::IsShown() const {
    return GetNode().ActiveSelf();
}

const std::string& Toast::ShownText() const {
    return _text->DisplayText();
}

void Toast::SetCanvasSize(Vec2 size) {
    GetNode().SetLocalPosition(0.0f, -size.y * 0.5f + _bottomGap);
}

void Toast::Update(float dt) {
    _left -= dt;
    if (_left <= 0.0f) {
        GetNode().SetActive(false);
        return;
    }
    // Stays at 1 until the last 0.4 seconds; with 0.1 left the alpha is 0.25.
    _group->SetAlpha(std::min(1.0f, _left / kFadeSeconds));
}

}  // namespace rf
