#pragma once

#include <string>

#include "engine/render/IRenderer.h"
#include "engine/scene/Tween.h"
#include "quests/IQuestPanelView.h"
#include "screens/hud/HudLayout.h"

namespace rf {

class CanvasGroup;
class Node;
class Scene;
class Text;

// The quest panel on the canvas, under the cash: a card with a badge, the
// quest's name and a progress bar with its text. It slides in from the left
// edge and out again. Placed under the canvas's other objects, so popups
// cover it.
class QuestPanelView final : public IQuestPanelView {
public:
    static constexpr float kWidth = HudLayout::kCardWidth;
    static constexpr float kHeight = HudLayout::kCardHeight;
    static constexpr float kMarginX = HudLayout::kCardMarginX;
    static constexpr float kBarWidth = 520.0f;
    static constexpr float kSlideSeconds = 0.35f;

    explicit QuestPanelView(Scene& scene);
    ~QuestPanelView() override;
    QuestPanelView(const QuestPanelView&) = delete;
    QuestPanelView& operator=(const QuestPanelView&) = delete;

    // Under the header at the left edge; a larger screen scale grows it
    // until it meets the right edge.
    void SetCanvasSize(Vec2 size);

    bool IsShown() const override;
    void SetShown(bool shown) override;
    void SetQuestName(std::string_view name) override;
    void SetProgress(std::string_view text, float bar) override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool IsAnimationPlaying() const override;

    Node& Root() { return _root; }
    const Text& NameText() const { return *_name; }
    const Text& ProgressText() const { return *_amount; }
    float BarFill() const { return _bar; }

private:
    void Slide(float fromX, float toX, float fromAlpha, float toAlpha, Ease ease);

    Scene& _scene;
    Node& _root;
    CanvasGroup* _group = nullptr;
    Node* _fill = nullptr;
    Text* _name = nullptr;
    std::string _wrapped;
    Text* _amount = nullptr;
    Vec2 _home;
    float _bar = 0.0f;
    TweenHandle _slide;
};

}  // namespace rf
