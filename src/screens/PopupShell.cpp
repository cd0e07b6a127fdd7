/*
 * Draws a popup's frame and sorts pointer events by the part they hit. Drawing and hit testing
 * share rectangles derived from the layout sizes, which are zero until SetLayout is called. A
 * press records a part; the release is compared with it and passed to the pattern as a cancel or a
 * tap. Draw rebuilds one triangle list from back to front, using the opacity and scale that the
 * transitions write into the shell.
 */
#include "screens/PopupShell.h"

#include <cmath>
#include <numbers>

namespace rf {

namespace {
constexpr float kTitleBarShare = 0.16f;  // of the panel's height
constexpr float kEdge = 6.0f;
constexpr int kDiscSegments = 20;

// The left and top edges are inside, the right and bottom ones outside: a width of 10 at x = 5
// covers 5 up to, but not including, 15.
bool Inside(RectI r, Vec2 p) {
    return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.w) && p.y >= static_cast<float>(r.y) &&
           p.y < static_cast<float>(r.y + r.h);
}
}  // namespace

// The member order matters: the pattern builds transitions that take the root's canvas group at
// once, so the group must be declared before the screen, and the screen before the pattern.
PopupShell::PopupShell(std::string name, Scheduler& scheduler, uint64_t& siblingCounter)
    : _name(std::move(name)), _siblingCounter(siblingCounter), _screen(*this, scheduler), _pattern(_screen, scheduler) {
    // Room for eight quads and one disc, 53 vertices and 108 indices. Draw adds six quads and one
    // disc, 45 and 96, so the buffers need not grow.
    _vertices.reserve(4 * 8 + kDiscSegments + 1);
    _indices.reserve(6 * 8 + 3 * kDiscSegments);
}

void PopupShell::SetLayout(float screenWidth, float screenHeight, float panelWidth, float panelHeight) {
    _screenW = screenWidth;
    _screenH = screenHeight;
    _panelW = panelWidth;
    _panelH = panelHeight;
}

RectI PopupShell::PanelRect() const {
    // Fractions of a pixel are cut off: a 400 wide panel on an 801 wide screen starts at 200, not
    // 200.5.
    return {static_cast<int>((_screenW - _panelW) / 2), static_cast<int>((_screenH - _panelH) / 2),
            static_cast<int>(_panelW), static_cast<int>(_panelH)};
}

RectI PopupShell::CloseRect() const {
    const RectI p = PanelRect();
    // For a panel 500 high the title bar is 80, the control 64, its gap to the right edge 16 and
    // its gap to the top 8.
    const int size = static_cast<int>(_panelH * kTitleBarShare * 0.8f);
    return {p.x + p.w - size - size / 4, p.y + (static_cast<int>(_panelH * kTitleBarShare) - size) / 2, size, size};
}

RectI PopupShell::ContentRect() const {
    const RectI p = PanelRect();
    const int bar = static_cast<int>(_panelH * kTitleBarShare);
    const int pad = static_cast<int>(kEdge * 3);
    return {p.x + pad, p.y + bar + pad, p.w - 2 * pad, p.h - bar - 2 * pad};
}

PopupShell::Part PopupShell::HitPart(Vec2 point) const {
    // Taps are tested against the panel at its full size.
    if (Inside(CloseRect(), point)) {
        return Part::Close;
    }
    if (Inside(PanelRect(), point)) {
        return Part::Panel;
    }
    return Part::Backdrop;
}

bool PopupShell::OnPointerDown(Vec2 point) {
    if (!_group.blocks) {
        return false;
    }
    _pressed = HitPart(point);
    return true;
}

bool PopupShell::OnPointerUp(Vec2 point) {
    if (!_group.blocks) {
        // Forgets the press, so that a release after blocking resumes cannot complete it.
        _pressed = Part::None;
        return false;
    }
    const Part pressed = _pressed;
    _pressed = Part::None;
    const Part released = HitPart(point);
    // The close control needs both press and release on it. Elsewhere the release alone decides: a
    // press on the panel that slides out to the backdrop closes the popup.
    if (pressed == Part::Close && released == Part::Close) {
        _pattern.OnCancel();
    } else if (released != Part::Close) {
        _pattern.OnTapReleased(released == Part::Backdrop);
    }
    return true;
}

Vec2 PopupShell::Scaled(float x, float y) const {
    // The screen's centre is also the panel's, as PanelRect centres it. At scale 0.1 a corner 200
    // pixels from the centre is drawn 20 pixels from it.
    const float cx = _screenW / 2;
    const float cy = _screenH / 2;
    return {cx + (x - cx) * _panel.scale, cy + (y - cy) * _panel.scale};
}

void PopupShell::AddQuad(float x, float y, float w, float h, Color color, bool scaled) {
    const int base = static_cast<int>(_vertices.size());
    const Color c = color.WithAlpha(_drawAlpha);
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const Vec2& corner : corners) {
        _vertices.push_back({scaled ? Scaled(corner.x, corner.y) : corner, c});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + i);
    }
}

void PopupShell::AddDisc(float cx, float cy, float radius, Color color) {
    const int centre = static_cast<int>(_vertices.size());
    const Color c = color.WithAlpha(_drawAlpha);
    _vertices.push_back({Scaled(cx, cy), c});
    for (int i = 0; i < kDiscSegments; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDiscSegments;
        _vertices.push_back({Scaled(cx + radius * std::cos(a), cy + radius * std::sin(a)), c});
    }
    for (int i = 0; i < kDiscSegments; ++i) {
        _indices.push_back(centre);
        _indices.push_back(centre + 1 + i);
        // The remainder closes the rim: the last triangle joins rim point 19 to point 0.
        _indices.push_back(centre + 1 + (i + 1) % kDiscSegments);
    }
}

void PopupShell::Draw(IRenderer& renderer) {
    if (_group.alpha <= 0.0f) {
        return;
    }
    _drawAlpha = _group.alpha;
    _vertices.clear();
    _indices.clear();

    const RectI p = PanelRect();
    const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    const float pw = static_cast<float>(p.w), ph = static_cast<float>(p.h);
    const float bar = ph * kTitleBarShare;
    // The backdrop is not scaled, so it covers the screen while the panel grows or shrinks. The
    // edge quad reaches 6 pixels beyond the panel drawn over it, which leaves a border.
    AddQuad(0, 0, _screenW, _screenH, _style.backdrop, false);
    AddQuad(px - kEdge, py - kEdge, pw + 2 * kEdge, ph + 2 * kEdge, _style.panelEdge, true);
    AddQuad(px, py, pw, ph, _style.panel, true);
    AddQuad(px, py, pw, bar, _style.titleBar, true);

    const RectI c = CloseRect();
    const float r = static_cast<float>(c.w) / 2;
    const float ccx = static_cast<float>(c.x) + r, ccy = static_cast<float>(c.y) + r;
    AddDisc(ccx, ccy, r, _style.closeFill);
    // The cross: two thin bars, drawn as quads along the diagonals.
    const float arm = r * 0.5f, thick = r * 0.14f;
    // The sign mirrors the bar vertically: 1 runs from top left to bottom right, -1 from bottom
    // left to top right.
    for (float dir : {1.0f, -1.0f}) {
        const int base = static_cast<int>(_vertices.size());
        const Color cross = _style.closeCross.WithAlpha(_drawAlpha);
        const Vec2 pts[4] = {{ccx - arm + thick, ccy - dir * arm},
                             {ccx + arm, ccy + dir * (arm - thick)},
                             {ccx + arm - thick, ccy + dir * arm},
                             {ccx - arm, ccy - dir * (arm - thick)}};
        for (const Vec2& pt : pts) {
            _vertices.push_back({Scaled(pt.x, pt.y), cross});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) {
            _indices.push_back(base + i);
        }
    }
    renderer.DrawTriangles(_vertices, _indices);

    // Drawn after the triangles so that the text lies over the title bar; its size follows the
    // panel's scale.
    if (!_title.empty()) {
        const Vec2 at = Scaled(px + pw / 2, py + bar * 0.2f);
        renderer.DrawText(_title, at, bar * 0.55f * _panel.scale, _style.titleText.WithAlpha(_drawAlpha),
                          TextAlign::Center);
    }
}

}  // namespace rf
