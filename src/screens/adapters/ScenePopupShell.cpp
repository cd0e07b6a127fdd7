/*
 * Builds a popup from nodes and wires it to the screen logic. The constructor creates the root,
 * the panel and its contents, then wraps the root for the presenter and hands the presenter to the
 * pattern, which receives cancels from the close button and releases from the backdrop. The
 * sprites refer to their pictures by name, so RegisterArt supplies the drawing separately.
 * SetCanvasSize gives the root its size and refits the panel.
 */
#include "screens/adapters/ScenePopupShell.h"

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Sprite.h"
#include "screens/CanvasFit.h"

namespace rf {

namespace {

constexpr float kEdge = 12.0f;
// The bar is 1000 * 0.16 = 160 units high, which makes the close control 128 across.
constexpr float kBar = ScenePopupShell::kPanelHeight * ScenePopupShell::kTitleBarShare;
constexpr float kCloseSize = kBar * 0.8f;
constexpr float kBodyPadding = 48.0f;
constexpr Color kBodyText{93, 52, 24, 255};

// On the root: a tap released over the root itself (the backdrop, not the
// panel or a control) closes the popup.
class BackdropTap final : public Component {
public:
    explicit BackdropTap(PopupPattern& pattern) : _pattern(pattern) {}
    void OnPointerDown(PointerEvent& event) override { event.Use(); }
    void OnPointerUp(PointerEvent& event) override {
        // A release that began on a child carries that child as its target, so the pattern is told
        // false and can tell it from a backdrop tap.
        _pattern.OnTapReleased(event.target == &GetNode());
        event.Use();
    }

private:
    PopupPattern& _pattern;
};

Node& MakeRoot(Node& canvas, std::string name) {
    Node& root = canvas.CreateChild(std::move(name));
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    // Popups lie hidden until shown.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    root.AddComponent<Sprite>(std::string(ScenePopupShell::kBackdropArt));
    root.SetRaycastTarget(true);
    return root;
}

Node& MakePanel(Node& root) {
    // The panel must be the root's first child, because NodeScreenRoot scales child 0.
    Node& panel = root.CreateChild("Panel");
    panel.SetSize({ScenePopupShell::kPanelWidth, ScenePopupShell::kPanelHeight});
    panel.AddComponent<Sprite>(std::string(ScenePopupShell::kPanelArt));
    // Taps on the panel are the panel's, not the backdrop's.
    panel.SetRaycastTarget(true);
    return panel;
}

Text& MakeText(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize, Color color) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    Text& text = node.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    return text;
}

}  // namespace

void ScenePopupShell::RegisterArt(ArtRegistry& art, const PopupShell::Style& style) {
    art.Register(std::string(kBackdropArt), [](Shapes& shapes, const Affine2&, Vec2 size, Color tint, float) {
        // The backdrop takes its colour from the sprite's tint, which the constructor sets; the
        // other two pictures ignore the tint and use the style.
        shapes.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, tint);
    });
    // The style is captured by value, so the picture keeps its colours after the caller's style is
    // gone.
    art.Register(std::string(kPanelArt), [style](Shapes& shapes, const Affine2&, Vec2 size, Color, float) {
        const float x = -size.x * 0.5f, y = -size.y * 0.5f;
        const float bar = size.y * kTitleBarShare;
        // The edge is drawn first and shows as a 12 unit band; its corner radius is also 12 larger
        // (48 against 36), which keeps the band even around the corners.
        shapes.RoundRect(x - kEdge, y - kEdge, size.x + 2 * kEdge, size.y + 2 * kEdge, 4 * kEdge, style.panelEdge);
        shapes.RoundRect(x, y, size.x, size.y, 3 * kEdge, style.panel);
        // Here y grows upward: in a panel 1000 high the bar spans 340 to 500.
        shapes.RoundRect(x, y + size.y - bar, size.x, bar, 3 * kEdge, style.titleBar);
        // Square off the bar's lower corners where it meets the panel.
        shapes.Rect(x, y + size.y - bar, size.x, bar * 0.5f, style.titleBar);
    });
    art.Register(std::string(kCloseArt), [style](Shapes& shapes, const Affine2&, Vec2 size, Color, float) {
        const float r = size.x * 0.5f;
        shapes.Circle({0, 0}, r, style.closeFill);
        const float arm = r * 0.5f, thick = r * 0.16f;
        shapes.Line({-arm, -arm}, {arm, arm}, thick, style.closeCross);
        shapes.Line({-arm, arm}, {arm, -arm}, thick, style.closeCross);
    });
}

ScenePopupShell::ScenePopupShell(Node& canvas, std::string name, Scheduler& scheduler, const PopupShell::Style& style)
    : _root(MakeRoot(canvas, std::move(name))),
      _panel(MakePanel(_root)),
      _close(_panel.CreateChild("Close")),
      _title(MakeText(_panel, "Title", {0, kPanelHeight * 0.5f - kBar * 0.5f}, {kPanelWidth - 3 * kCloseSize, kBar},
                      kBar * 0.36f, style.titleText)),
      _body(MakeText(_panel, "Body", {0, -kBar * 0.5f},
                     {kPanelWidth - 2 * kBodyPadding, kPanelHeight - kBar - 2 * kBodyPadding}, 58.0f, kBodyText)),
      _screenRoot(_root),
      _screen(_screenRoot, scheduler),
      _pattern(_screen, scheduler) {
    _root.GetComponent<Sprite>()->SetColor(style.backdrop);
    // The alpha byte becomes a fraction from 0 to 1: 153 gives 0.6.
    _root.GetComponent<Sprite>()->SetAlpha(static_cast<float>(style.backdrop.a) / 255.0f);
    _close.SetSize({kCloseSize, kCloseSize});
    // This puts the centre at (384, 420). The control's left edge is then at 320, clear of the
    // title, which is 576 wide and ends at 288.
    _close.SetLocalPosition(kPanelWidth * 0.5f - kCloseSize * 0.75f, kPanelHeight * 0.5f - kBar * 0.5f);
    _close.AddComponent<Sprite>(std::string(kCloseArt));
    _close.AddComponent<Button>().AddListener([this] { _pattern.OnCancel(); });
    _root.AddComponent<BackdropTap>(_pattern);
    // Titles and messages come from callers of any length; neither may run
    // under the close control or past the panel.
    _title.SetShrinkToFit(true);
    _body.SetShrinkToFit(true);
}

// The constructor leaves the root without a size, so call this before the popup is first shown and
// again whenever the canvas changes.
void ScenePopupShell::SetCanvasSize(Vec2 size) {
    _root.SetSize(size);
    // A larger screen scale grows the panel until it meets the screen's
    // sides; from there it keeps a margin.
    _screenRoot.SetPanelBase(
        CanvasFit(size, {kPanelWidth + 2.0f * kScreenMargin, kPanelHeight + 2.0f * kScreenMargin}));
}

}  // namespace rf
