#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/render/IRenderer.h"
#include "screens/IScreenRoot.h"
#include "screens/PopupPattern.h"
#include "screens/ScreenPresenter.h"
#include "screens/ValueTargets.h"

namespace rf {

// The themed frame every popup is drawn in until the scene's nodes take
// over: a dimmed full-screen backdrop (the root), a warm panel with a title
// bar (the first child, which the transitions scale about its centre) and a
// round close control. It is its own popup root: it keeps the opacity and
// tap catching the navigation drives, and follows the popup pattern (fade
// and scale, close on the close control and on a tap on the backdrop).
// Popups fill ContentRect(). Coordinates are output pixels.
class PopupShell final : public IScreenRoot {
public:
    struct Style {
        Color backdrop{24, 28, 48, 150};
        Color panel{255, 246, 226, 255};
        Color panelEdge{214, 128, 44, 255};
        Color titleBar{255, 196, 66, 255};
        Color titleText{87, 31, 0, 255};
        Color closeFill{226, 84, 60, 255};
        Color closeCross{255, 255, 255, 255};
    };

    // `siblingCounter` is shared by the shells of one canvas: bringing one to
    // the front gives it the next number, and the canvas draws in that order.
    PopupShell(std::string name, Scheduler& scheduler, uint64_t& siblingCounter);
    PopupShell(const PopupShell&) = delete;
    PopupShell& operator=(const PopupShell&) = delete;

    void SetLayout(float screenWidth, float screenHeight, float panelWidth, float panelHeight);
    void SetTitle(std::string title) { _title = std::move(title); }
    const std::string& Title() const { return _title; }
    void SetStyle(const Style& style) { _style = style; }

    // IScreenRoot
    std::string_view Name() const override { return _name; }
    IAlphaTarget& CanvasGroup() override { return _group; }
    IScaleTarget* Panel() override { return &_panel; }
    void SetAsLastSibling() override { _siblingOrder = ++_siblingCounter; }

    ScreenPresenter& Screen() { return _screen; }
    PopupPattern& Pattern() { return _pattern; }
    uint64_t SiblingOrder() const { return _siblingOrder; }

    // Unscaled rectangles.
    RectI PanelRect() const;
    RectI CloseRect() const;
    RectI ContentRect() const;

    // Pointer events; true when the popup caught the event (it catches every
    // event while it blocks raycasts, so nothing beneath gets it).
    bool OnPointerDown(Vec2 point);
    bool OnPointerUp(Vec2 point);

    void Draw(IRenderer& renderer);

private:
    enum class Part { None, Backdrop, Panel, Close };
    Part HitPart(Vec2 point) const;
    Vec2 Scaled(float x, float y) const;
    void AddQuad(float x, float y, float w, float h, Color color, bool scaled);
    void AddDisc(float cx, float cy, float radius, Color color);

    std::string _name;
    uint64_t& _siblingCounter;
    uint64_t _siblingOrder = 0;
    ValueAlphaTarget _group;
    ValueScaleTarget _panel;
    ScreenPresenter _screen;
    PopupPattern _pattern;
    Style _style;
    std::string _title;
    float _screenW = 0, _screenH = 0, _panelW = 0, _panelH = 0;
    Part _pressed = Part::None;
    float _drawAlpha = 1.0f;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace rf
