/*
 * Turns rich text with link tags into plain display text plus link ranges, draws it line by line,
 * and finds the link under a screen point. SetText does the parsing: link ids are offsets into
 * _rich, labels are offsets into _display. Draw lays the lines out and records a box for each
 * piece of a link it draws, and FindLinkAt searches those boxes, so it answers for the last Draw.
 * Text set from a Msg is translated again in Draw when the I18n revision has changed.
 */
#include "engine/scene/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace rf {

namespace {
constexpr std::string_view kOpen = "<link=";
constexpr std::string_view kClose = "</link>";
constexpr float kLineSpacing = 1.2f;
}  // namespace

void Text::SetText(const Msg& text) {
    SetText(std::string_view(Tr(text)));
    // Has to follow the call above, which resets _source as it does for plain text.
    _source = text;
    _sourceRevision = I18n::Revision();
}

void Text::Retranslate() {
    // The copy matters: SetText takes a reference and clears _source before storing it again.
    // Passing _source itself would store the cleared value and end later translations.
    if (_source.id != nullptr && _sourceRevision != I18n::Revision()) SetText(Msg(_source));
}

void Text::SetText(std::string_view richText) {
    _source = Msg(nullptr);
    _rich.assign(richText);
    _display.clear();
    // Colours given by SetLinkColor go with the old links and have to be set again after a new
    // text or a retranslation.
    _links.clear();
    std::size_t i = 0;
    const std::string_view rich = _rich;
    while (i < rich.size()) {
        if (rich.compare(i, kOpen.size(), kOpen) == 0) {
            // <link="id"> or <link=id>; anything malformed stays literal text.
            std::size_t p = i + kOpen.size();
            const bool quoted = p < rich.size() && rich[p] == '"';
            if (quoted) {
                ++p;
            }
            const std::size_t idEnd = rich.find(quoted ? '"' : '>', p);
            const std::size_t tagEnd = idEnd == std::string_view::npos ? idEnd : rich.find('>', idEnd);
            // A quoted id needs its > right after the closing quote. In `Go
            // <link="a">here</link>!` the id is at 10 to 11 of _rich, the label becomes 3 to 7 of
            // _display, and the shown text is "Go here!".
            if (tagEnd != std::string_view::npos && (quoted ? tagEnd == idEnd + 1 : tagEnd == idEnd)) {
                Link link;
                link.idBegin = p;
                link.idEnd = idEnd;
                link.begin = _display.size();
                const std::size_t close = rich.find(kClose, tagEnd + 1);
                // Without a closing tag the link runs to the end of the text. The label is copied
                // as it is, so a tag opened inside it stays literal.
                const std::size_t labelEnd = close == std::string_view::npos ? rich.size() : close;
                _display.append(rich.substr(tagEnd + 1, labelEnd - tagEnd - 1));
                link.end = _display.size();
                _links.push_back(link);
                i = close == std::string_view::npos ? rich.size() : close + kClose.size();
                continue;
            }
        }
        _display.push_back(rich[i]);
        ++i;
    }
    // The old boxes hold indexes into the previous links, so nothing can be hit until the next
    // Draw.
    _boxes.clear();
}

std::string_view Text::LinkId(int index) const {
    if (index < 0 || index >= LinkCount()) {
        return {};
    }
    const Link& l = _links[static_cast<std::size_t>(index)];
    // The view points into _rich and is good until the text is next set, which Draw may do when it
    // retranslates.
    return std::string_view(_rich).substr(l.idBegin, l.idEnd - l.idBegin);
}

std::pair<std::size_t, std::size_t> Text::LinkRange(int index) const {
    if (index < 0 || index >= LinkCount()) {
        return {0, 0};
    }
    const Link& l = _links[static_cast<std::size_t>(index)];
    return {l.begin, l.end};
}

void Text::SetLinkColor(int index, Color color) {
    if (index < 0 || index >= LinkCount()) {
        return;
    }
    _links[static_cast<std::size_t>(index)].color = color;
    _links[static_cast<std::size_t>(index)].colored = true;
}

void Text::ResetLinkColors() {
    for (Link& l : _links) {
        // Dropping the flag makes the link follow _color again, including later changes to it.
        l.colored = false;
    }
}

int Text::FindLinkAt(Vec2 screen) const {
    for (const LinkBox& b : _boxes) {
        if (screen.x >= b.x0 && screen.x <= b.x1 && screen.y >= b.y0 && screen.y <= b.y1) {
            return b.link;
        }
    }
    return -1;
}

void Text::Draw(DrawContext& context) {
    Retranslate();
    _boxes.clear();
    _drawnBox = {};
    if (_display.empty()) {
        return;
    }
    const Node& node = GetNode();
    const Vec2 min = node.RectMin();
    const Vec2 size = node.Size();
    // The rectangle's left, right and vertical centre in pixels.
    const Vec2 left = context.toPixels.Apply({min.x, min.y + size.y * 0.5f});
    const Vec2 right = context.toPixels.Apply({min.x + size.x, min.y + size.y * 0.5f});
    float pixelSize = _fontSize * context.toPixels.ScaleY();
    // Also stops a NaN size. The boxes are already cleared, so text too small to draw has no links
    // to hit.
    if (!(pixelSize > 0.5f)) {
        return;
    }
    const std::string_view text = _display;
    if (_shrinkToFit) {
        const float room = right.x - left.x;
        float widest = 0.0f;
        for (std::size_t b = 0; b <= text.size();) {
            std::size_t e = text.find('\n', b);
            if (e == std::string_view::npos) e = text.size();
            if (e > b) widest = std::max(widest, context.renderer.MeasureText(text.substr(b, e - b), pixelSize).x);
            b = e + 1;
        }
        // One scaling is enough as long as width grows in proportion to size: at size 20, a widest
        // line of 250 in a room of 200 gives size 16.
        if (widest > room && room > 0.0f) pixelSize *= room / widest;
        if (!(pixelSize > 0.5f)) return;
    }
    const float lineHeight = pixelSize * kLineSpacing;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // Centres the block, then centres the glyphs in their line. At size 20 two lines are 24 high
    // each, so the first top is 24 above the centre plus 2, or 22 above it.
    float top = left.y - lineHeight * static_cast<float>(lines) * 0.5f + (lineHeight - pixelSize) * 0.5f;
    const float alpha = context.alpha;

    std::size_t lineBegin = 0;
    while (lineBegin <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineBegin);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        const std::string_view line = text.substr(lineBegin, lineEnd - lineBegin);
        const float width = line.empty() ? 0.0f : context.renderer.MeasureText(line, pixelSize).x;
        float x = _align == TextAlign::Left    ? left.x
                  : _align == TextAlign::Right ? right.x - width
                                               : (left.x + right.x - width) * 0.5f;
        if (width > 0.0f) {
            Box& b = _drawnBox;
            // The first line with any width sets the box outright; taking the minimum with the
            // initial zeros would stretch it to the screen's corner.
            b.x0 = b.drawn ? std::min(b.x0, x) : x;
            b.x1 = b.drawn ? std::max(b.x1, x + width) : x + width;
            b.y0 = b.drawn ? std::min(b.y0, top) : top;
            b.y1 = b.drawn ? std::max(b.y1, top + pixelSize) : top + pixelSize;
            b.size = pixelSize;
            b.drawn = true;
        }
        // Runs of one colour: plain text between links, and each link.
        std::size_t pos = lineBegin;
        while (pos < lineEnd) {
            int link = -1;
            std::size_t runEnd = lineEnd;
            for (std::size_t k = 0; k < _links.size(); ++k) {
                const Link& l = _links[k];
                if (l.begin <= pos && pos < l.end) {
                    link = static_cast<int>(k);
                    // The run ends at the nearest link edge or line end, which lies beyond pos, so
                    // the loop moves on. "Go here!" with a link at 3 to 7 gives runs 0 to 3, 3 to
                    // 7 and 7 to 8.
                    runEnd = std::min(runEnd, l.end);
                } else if (l.begin > pos) {
                    runEnd = std::min(runEnd, l.begin);
                }
            }
            const std::string_view run = text.substr(pos, runEnd - pos);
            const float runWidth = context.renderer.MeasureText(run, pixelSize).x;
            Color color = _color;
            if (link >= 0 && _links[static_cast<std::size_t>(link)].colored) {
                color = _links[static_cast<std::size_t>(link)].color;
            }
            color.a = static_cast<uint8_t>(std::lround(static_cast<float>(color.a) * alpha));
            context.renderer.DrawText(run, {x, top}, pixelSize, color, TextAlign::Left);
            if (link >= 0) {
                // A link that crosses a line break gets one box per line. The full line height
                // leaves no gap between them.
                _boxes.push_back({link, x, top, x + runWidth, top + lineHeight});
            }
            x += runWidth;
            pos = runEnd;
        }
        top += lineHeight;
        lineBegin = lineEnd + 1;
    }
}

}  // namespace rf
