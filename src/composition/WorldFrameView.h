#pragma once

#include <memory>
#include <string>

#include "composition/ArtPainter.h"
#include "engine/render/IRenderer.h"

namespace rf {

class HeadlessGame;
class OrthographicCamera;
class WorldViewport;
struct LayoutRect;

// Draws the world's frame as procedural art: the sky and the rocket yard,
// the warehouse, the lift's shaft and the rows of the lines, with what the
// economy is doing shown on them (stocks, cycles, the lift and the delivery
// men), and the cash on top. It only reads the systems.
//
// Each picture is one named function here, so an artist's image can later
// replace it by name.
class WorldFrameView {
public:
    // The pieces of the frame. A piece whose scene view has taken over is
    // hidden here, and with it the main scene's stand-in tap for it.
    enum class Part { Sky, Yard, DeliveryMen, Warehouse, Lines, Shaft, Underground, Hud };
    static constexpr int kPartCount = 8;

    void Hide(Part part) { _hidden[static_cast<int>(part)] = true; }
    bool Shows(Part part) const { return !_hidden[static_cast<int>(part)]; }

    void Draw(IRenderer& renderer, const OrthographicCamera& camera, HeadlessGame& game);

    // The colour the sky starts with at its top (tests look for it).
    static constexpr Color kSkyTop{41, 128, 222, 255};
    static constexpr Color kHudText{255, 255, 255, 255};
    // Where the cash panel stands on an output this wide.
    static RectI HudPanel(int outputWidth);

private:
    void DrawSky(ArtPainter& paint, const WorldViewport& camera);
    void DrawRocketYard(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game);
    void DrawDeliveryMen(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game);
    void DrawWarehouse(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game);
    void DrawLine(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game, int index);
    void DrawShaft(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game, int lineCount);
    void DrawUnderground(ArtPainter& paint, const WorldViewport& camera, int lineCount);
    void DrawHud(ArtPainter& paint, HeadlessGame& game);

    // World rectangle to screen, with its colours.
    static void Fill(ArtPainter& paint, const WorldViewport& camera, const LayoutRect& rect, Color top, Color bottom);
    static bool Visible(const WorldViewport& camera, float bottom, float top);

    std::unique_ptr<ArtPainter> _paint;
    bool _hidden[kPartCount] = {};
    std::string _text;
};

}  // namespace rf
