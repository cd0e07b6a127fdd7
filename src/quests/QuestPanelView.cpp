#include "quests/QuestPanelView.h"

#include <algorithm>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "engine/text/LineBreak.h"
#include "quests/art/QuestArt.h"
#include "screens/hud/HudLayout.h"

namespace rf {

namespace {

constexpr float kBadgeSize = 140.0f;
constexpr float kContentX = 85.0f;
constexpr float kBarHeight = 52.0f;
constexpr float kNameY = 38.0f;
constexpr float kNameSize = 37.0f;
// From the bar's left end nearly to the card's right edge.
constexpr float kNameWidth = QuestPanelView::kBarWidth + 20.0f;
// The characters of the name's line at its size (the font's letters are
// about 0.63 of its size wide, bold).
constexpr int kNameColumns = static_cast<int>(kNameWidth / (kNameSize * 0.63f));
constexpr float kBarInset = 6.0f;
constexpr float kBarY = -46.0f;
// Where the card waits while hidden: just past the canvas's left edge.
constexpr float kOffscreen = -QuestPanelView::kWidth - 40.0f;

}  // namespace

QuestPanelView::QuestPanelView(Scene& scene) : _scene(scene), _root(scene.Canvas().CreateChild("QuestPanel")) {
    // Below the popups and the rest of the canvas.
    _root.SetAsFirstSibling();
    _root.SetSize({kWidth, kHeight});
    _root.AddComponent<Sprite>(std::string(QuestArt::kPanel));
    _group = &_root.AddComponent<CanvasGroup>();
    // The card is information only; taps go through to the world.
    _group->SetBlocksRaycasts(false);
    MakePicture(_root, "Badge", QuestArt::kBadge, {-kWidth * 0.5f + 100.0f, 0.0f}, {kBadgeSize, kBadgeSize});
    // A name wider than the card ("Deliver Minions to the Warehouse") takes
    // two lines above the bar.
    _name = &MakeLabel(_root, "Name", {kContentX + kNameWidth * 0.5f - QuestPanelView::kBarWidth * 0.5f, kNameY},
                       {kNameWidth, 90.0f}, kNameSize, QuestArt::kNameText, TextAlign::Left);
    _name->SetShrinkToFit(true);
    MakePicture(_root, "Bar", QuestArt::kBarBack, {kContentX, kBarY}, {kBarWidth, kBarHeight});
    _fill = &MakePicture(_root, "Fill", QuestArt::kBarFill, {kContentX - kBarWidth * 0.5f + kBarInset, kBarY},
                         {0.0f, kBarHeight - 2 * kBarInset});
    _fill->SetPivot({0.0f, 0.5f});
    _amount = &MakeLabel(_root, "Amount", {kContentX, kBarY}, {kBarWidth, kBarHeight}, 38.0f, {255, 255, 255, 255},
                         TextAlign::Center);
    _root.SetActive(false);
}

QuestPanelView::~QuestPanelView() = default;

void QuestPanelView::SetCanvasSize(Vec2 size) {
    const float scale = HudLayout::CardScale(size);
    _root.SetLocalScale(scale);
    // Positions count from the canvas centre, so half the scaled card is added to the left margin
    // and taken off the top.
    _home = {-size.x * 0.5f + kMarginX + kWidth * scale * 0.5f, HudLayout::CardTop(size) - kHeight * scale * 0.5f};
    // A running slide reads _home at each step and picks up the new place by itself.
    if (!_slide.IsActive()) _root.SetLocalPosition(_home.x, _home.y);
}

bool QuestPanelView::IsShown() const {
    return _root.ActiveSelf();
}

void QuestPanelView::SetShown(bool shown) {
    // A slide left running would keep IsAnimationPlaying true for a card that is switched off.
    if (!shown) _slide.Dispose();
    _root.SetActive(shown);
}

void QuestPanelView::SetQuestName(std::string_view name) {
    WrapText(name, kNameColumns, _wrapped);
    _name->SetText(_wrapped);
}

void QuestPanelView::SetProgress(std::string_view text, float bar) {
    _amount->SetText(text);
    _bar = std::clamp(bar, 0.0f, 1.0f);
    // The full width is 520 - 12 = 508, so a bar of 0.5 gives 254.
    _fill->SetSize({(kBarWidth - 2 * kBarInset) * _bar, kBarHeight - 2 * kBarInset});
}

void QuestPanelView::Slide(float fromX, float toX, float fromAlpha, float toAlpha, Ease ease) {
    // Offsets from the home, which a new screen scale may move mid-slide.
    _root.SetLocalPosition(_home.x + fromX, _home.y);
    _group->SetAlpha(fromAlpha);
    TweenOptions options;
    options.ease = ease;
    options.owner = &_root;
    // One tween drives both, so the panel's state is one handle.
    _slide = _scene.Tweens().Float(
        0.0f, 1.0f, kSlideSeconds,
        [this, fromX, toX, fromAlpha, toAlpha](float t) {
            // The Back easings leave the range 0 to 1, which lets the card overshoot its place;
            // the opacity below is clamped because it must not.
            _root.SetLocalPosition(_home.x + fromX + (toX - fromX) * t, _home.y);
            _group->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * std::clamp(t, 0.0f, 1.0f));
        },
        options);
}

void QuestPanelView::PlayShowAnimation() {
    Slide(kOffscreen, 0.0f, 0.0f, 1.0f, Ease::OutBack);
}

void QuestPanelView::PlayHideAnimation() {
    // InBack first dips below 0, so the card moves a little to the right before it leaves.
    Slide(0.0f, kOffscreen, 1.0f, 0.0f, Ease::InBack);
}

bool QuestPanelView::IsAnimationPlaying() const {
    return _slide.IsActive();
}

}  // namespace rf
