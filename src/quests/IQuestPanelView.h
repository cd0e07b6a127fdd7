#pragma once

#include <string_view>

namespace rf {

// What the quest panel's presenter drives: the panel on the canvas in the
// game, a recorder in tests.
class IQuestPanelView {
public:
    virtual ~IQuestPanelView() = default;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void SetQuestName(std::string_view name) = 0;
    virtual void SetProgress(std::string_view text, float bar) = 0;
    // "ShowQuestPanelAnimation" and "HideQuestPanelAnimation".
    virtual void PlayShowAnimation() = 0;
    virtual void PlayHideAnimation() = 0;
    virtual bool IsAnimationPlaying() const = 0;
};

}  // namespace rf
