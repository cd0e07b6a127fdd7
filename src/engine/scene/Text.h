#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"

namespace rf {

// A text field in its node's rectangle: lines split at '\n', aligned left,
// centred or right in the rectangle and centred vertically, `FontSize` node
// units tall. Rich-text links `<link="id">label</link>` are shown as their
// label and can be found under a screen point after the text was drawn.
// Rotation of the node is not applied to text.
class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string_view richText) { SetText(richText); }

    // Parses the links; reuses its buffers, so a warm set of a text no
    // longer than before allocates nothing.
    void SetText(std::string_view richText);
    // A text shown in the language in use: translated now and again when
    // the language changes (checked as it is drawn).
    void SetText(const Msg& text);
    const std::string& RichText() const { return _rich; }
    // The text as shown, without link tags.
    const std::string& DisplayText() const { return _display; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlign Alignment() const { return _align; }
    void SetAlignment(TextAlign align) { _align = align; }
    // A line wider than the node's box is drawn smaller, to fit it (names
    // and amounts of any length).
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }

    int LinkCount() const { return static_cast<int>(_links.size()); }
    std::string_view LinkId(int index) const;
    // The shown characters of a link, as byte offsets into DisplayText.
    std::pair<std::size_t, std::size_t> LinkRange(int index) const;
    // Colours one link's characters; the text colour is used again after
    // ResetLinkColors.
    void SetLinkColor(int index, Color color);
    void ResetLinkColors();
    // Index of the link under a screen pixel as last drawn, or -1.
    int FindLinkAt(Vec2 screen) const;

    // The screen box the letters covered when the text was last drawn
    // (`drawn` false when it was not drawn since ForgetDrawnBox): layout
    // checks read it. `size` is the font's pixel size as drawn, after a
    // shrink to fit: the height of one line's letters box.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float size = 0;
        bool drawn = false;
    };
    const Box& DrawnBox() const { return _drawnBox; }
    void ForgetDrawnBox() { _drawnBox = {}; }

    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    struct Link {
        std::size_t idBegin = 0, idEnd = 0;  // into _rich
        std::size_t begin = 0, end = 0;      // into _display
        Color color;
        bool colored = false;
    };
    struct LinkBox {
        int link = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    void Retranslate();

    // The kept text of SetText(Msg), absent (null id) after a plain set.
    Msg _source{nullptr};
    int _sourceRevision = 0;
    std::string _rich;
    std::string _display;
    std::vector<Link> _links;
    std::vector<LinkBox> _boxes;
    Box _drawnBox;
    Color _color{0, 0, 0, 255};
    float _fontSize = 40.0f;
    TextAlign _align = TextAlign::Center;
    bool _shrinkToFit = false;
};

}  // namespace rf
