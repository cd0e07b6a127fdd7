#pragma once

#include "engine/scene/Text.h"
#include "screens/ILinkText.h"

namespace rf {

// The scene's rich text as the legal-links behaviour sees it. Links are
// found where the text was last drawn.
class TextLinkText final : public ILinkText {
public:
    explicit TextLinkText(Text& text) : _text(text) {}

    int FindLinkAt(Vec2 screenPoint) const override { return _text.FindLinkAt(screenPoint); }
    int LinkCount() const override { return _text.LinkCount(); }
    std::string_view LinkId(int index) const override { return _text.LinkId(index); }
    Color TextColor() const override { return _text.GetColor(); }
    void SetLinkColor(int index, Color color) override { _text.SetLinkColor(index, color); }

private:
    Text& _text;
};

}  // namespace rf
