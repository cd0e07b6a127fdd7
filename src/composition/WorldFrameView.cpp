/*
 * Paints one frame of the world from the simulation's current state, back to front, so later parts
 * cover earlier ones. Draw binds the painter, applies the camera's tilt, calls the part painters
 * and finishes with the cash panel in plain screen pixels. Places are given in world units and
 * turned into pixels through the viewport. Scenery is painted even before the simulation's main
 * scene exists, while everything read from the game waits for it. The text member is a scratch
 * buffer that the parts overwrite in turn, so its content matters only until the next draw call.
 */
#include "composition/WorldFrameView.h"

#include <algorithm>
#include <cmath>

#include "composition/ArtPainter.h"
#include "composition/WorldViewport.h"
#include "world/WorldLayout.h"
#include "control/HeadlessGame.h"
#include "numbers/Utils.h"
#include "production/ICatwalkPresenter.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kInk{62, 39, 35, 255};
constexpr Color kMinion{255, 213, 79, 255};
constexpr Color kMinionShade{249, 168, 37, 255};
constexpr Color kGoggle{96, 125, 139, 255};

// A round yellow worker with one goggle, standing on `feet` (screen pixels).
void Minion(ArtPainter& paint, Vec2 feet, float size) {
    // Screen y grows downward, so subtracting from feet.y climbs the figure. Every measure is a
    // share of r: with size 100, r is 50, the body's centre lies 60 pixels above the feet and its
    // top 110, so the figure stands slightly taller than `size`.
    const float r = size * 0.5f;
    paint.Ellipse(feet.x, feet.y, r * 0.9f, r * 0.18f, {0, 0, 0, 60}, {0, 0, 0, 0});
    paint.RoundRect(feet.x - r * 0.55f, feet.y - r * 0.5f, r * 0.35f, r * 0.5f, r * 0.15f, kMinionShade);
    paint.RoundRect(feet.x + r * 0.2f, feet.y - r * 0.5f, r * 0.35f, r * 0.5f, r * 0.15f, kMinionShade);
    paint.Ellipse(feet.x, feet.y - r * 1.2f, r * 0.85f, r, kMinion, kMinionShade);
    paint.Rect(feet.x - r * 0.85f, feet.y - r * 1.55f, r * 1.7f, r * 0.18f, {69, 90, 100, 255});
    paint.Circle(feet.x, feet.y - r * 1.45f, r * 0.36f, kGoggle);
    paint.Circle(feet.x, feet.y - r * 1.45f, r * 0.26f, kWhite);
    paint.Circle(feet.x + r * 0.05f, feet.y - r * 1.45f, r * 0.11f, kInk);
    paint.RoundRect(feet.x - r * 0.6f, feet.y - r * 0.75f, r * 1.2f, r * 0.45f, r * 0.12f, {21, 101, 192, 255});
}

}  // namespace

// Two closed ranges overlap when each one starts before the other ends, and touching edges count.
// With a view of 0..10, a row at -4..0 is still drawn and one at -4..-1 is skipped.
bool WorldFrameView::Visible(const WorldViewport& camera, float bottom, float top) {
    return top >= camera.ViewBottom() && bottom <= camera.ViewTop();
}

void WorldFrameView::Fill(ArtPainter& paint, const WorldViewport& camera, const LayoutRect& rect, Color top,
                          Color bottom) {
    // The world's y grows upward and the screen's downward, so the rectangle's top edge gives the
    // smaller pixel y. Starting from the top left corner keeps both width and height positive.
    const Vec2 a = camera.WorldToScreen({rect.left, rect.Top()});
    const Vec2 b = camera.WorldToScreen({rect.Right(), rect.bottom});
    paint.Rect(a.x, a.y, b.x - a.x, b.y - a.y, top, bottom);
}

void WorldFrameView::Draw(IRenderer& renderer, const OrthographicCamera& worldCamera, HeadlessGame& game) {
    // The painter is made on the first frame and kept, then bound on each call to the renderer
    // that was passed in.
    if (!_paint) _paint = std::make_unique<ArtPainter>(renderer);
    _paint->Bind(renderer);
    ArtPainter& paint = *_paint;
    renderer.Clear({93, 64, 55, 255});
    const WorldViewport camera(worldCamera);
    // A shaking camera tilts the whole picture; the cash panel stays put.
    paint.SetTransform(camera.Tilt());
    // Without a built main scene the lines are not asked for. A count of 0 skips the rows, and the
    // shaft and the soil are laid out as for a world with no lines.
    const int lineCount = game.IsMainSceneBuilt() ? static_cast<int>(game.Lines().GetCatwalks().size()) : 0;

    if (Visible(camera, WorldLayout::kYardGround, WorldLayout::kSkyTop)) {
        if (Shows(Part::Sky)) DrawSky(paint, camera);
        DrawRocketYard(paint, camera, game);
    }
    const LayoutRect warehouse = WorldLayout::Warehouse();
    if (Shows(Part::Warehouse) && Visible(camera, warehouse.bottom, warehouse.Top())) DrawWarehouse(paint, camera, game);
    // The part switch sits in the loop's condition, so hidden lines end the loop before its first
    // row. Rows outside the view are skipped one by one, which keeps a long mine cheap to draw.
    for (int i = 0; Shows(Part::Lines) && i < lineCount; ++i) {
        const LayoutRect row = WorldLayout::LineBackground(i);
        if (Visible(camera, row.bottom, row.Top())) DrawLine(paint, camera, game, i);
    }
    // Comes after the rows, because the shaft and its cabin must cover the row backgrounds where
    // they cross.
    if (Shows(Part::Shaft)) DrawShaft(paint, camera, game, lineCount);
    if (Shows(Part::Underground)) DrawUnderground(paint, camera, lineCount);
    paint.SetTransform({});
    if (Shows(Part::Hud)) DrawHud(paint, game);
}

// "sky": a blue gradient with the sun and a few clouds.
void WorldFrameView::DrawSky(ArtPainter& paint, const WorldViewport& camera) {
    const LayoutRect sky = WorldLayout::Sky();
    Fill(paint, camera, sky, kSkyTop, {179, 229, 252, 255});
    // Positions go through WorldToScreen, but sizes and offsets are scaled by hand with this
    // factor, so they follow the camera's zoom as well.
    const float u = camera.PixelsPerUnit();
    const Vec2 sun = camera.WorldToScreen({3.4f, 12.6f});
    paint.Ellipse(sun.x, sun.y, 1.6f * u, 1.6f * u, {255, 241, 118, 150}, {255, 241, 118, 0});
    paint.Circle(sun.x, sun.y, 0.9f * u, {255, 235, 59, 255});
    const Vec2 clouds[] = {{-3.2f, 11.5f}, {0.6f, 13.8f}, {-0.8f, 8.4f}, {3.9f, 9.2f}};
    // Each cloud is three overlapping ellipses. The offsets are in screen direction: +0.1 puts the
    // left puff lower and -0.25 puts the right one higher.
    for (const Vec2& c : clouds) {
        const Vec2 p = camera.WorldToScreen(c);
        paint.Ellipse(p.x, p.y, 1.1f * u, 0.45f * u, kWhite, {255, 255, 255, 230});
        paint.Ellipse(p.x - 0.6f * u, p.y + 0.1f * u, 0.6f * u, 0.35f * u, kWhite, kWhite);
        paint.Ellipse(p.x + 0.3f * u, p.y - 0.25f * u, 0.6f * u, 0.45f * u, kWhite, kWhite);
    }
}

// "rocket_yard": the ground, the launch pad with its rocket and scaffold,
// and the delivery men walking between the warehouse door and the rocket.
void WorldFrameView::DrawRocketYard(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game) {
    const float u = camera.PixelsPerUnit();
    // The men are a part of their own and still walk when the yard is switched off, hence the call
    // both here and at the end.
    if (!Shows(Part::Yard)) {
        DrawDeliveryMen(paint, camera, game);
        return;
    }
    const float ground = WorldLayout::kYardGround;
    // The upper colour has zero alpha, so the grass fades into whatever is behind it instead of
    // ending in a hard edge.
    Fill(paint, camera, {WorldLayout::kLeft, ground + 0.25f, WorldLayout::kWorldWidth, 1.2f},
         {174, 213, 129, 0}, {124, 179, 66, 255});
    Fill(paint, camera,
         {WorldLayout::kLeft, ground - WorldLayout::kYardGroundDepth + 0.8f, WorldLayout::kWorldWidth, 0.35f},
         {104, 159, 56, 255}, {85, 139, 47, 255});

    // The pad and the rocket.
    const Vec2 pad = camera.WorldToScreen({-2.6f, ground + 0.35f});
    paint.RoundRect(pad.x - 1.6f * u, pad.y - 0.3f * u, 3.2f * u, 0.45f * u, 0.1f * u, {120, 144, 156, 255});
    // One scaffold tower on either side of the pad. Its struts rise from the tower to the pad's
    // centre line, the first from 0.9 to 1.35 units above the pad and the fifth from 4.5 to 4.95.
    // The rocket is painted afterwards and hides their inner ends.
    for (float side : {-1.0f, 1.0f}) {
        const float x = pad.x + side * 1.25f * u;
        paint.Rect(x - 0.06f * u, pad.y - 5.0f * u, 0.12f * u, 4.7f * u, {255, 152, 0, 255});
        for (int i = 0; i < 5; ++i)
            paint.Line({x, pad.y - (0.9f + i * 0.9f) * u}, {pad.x, pad.y - (1.35f + i * 0.9f) * u}, 0.07f * u,
                       {255, 152, 0, 200});
    }
    const float rx = pad.x, base = pad.y - 0.3f * u;
    // The fins go before the body, which covers their inner edges. The nose goes after it and laps
    // 0.3 units over the body's rounded top, so no gap shows between them.
    paint.Polygon({{rx - 0.55f * u, base - 1.0f * u}, {rx - 1.05f * u, base}, {rx - 0.4f * u, base - 0.2f * u}},
                  {229, 57, 53, 255});
    paint.Polygon({{rx + 0.55f * u, base - 1.0f * u}, {rx + 1.05f * u, base}, {rx + 0.4f * u, base - 0.2f * u}},
                  {229, 57, 53, 255});
    paint.RoundRect(rx - 0.55f * u, base - 4.2f * u, 1.1f * u, 4.0f * u, 0.45f * u, {245, 245, 245, 255});
    paint.Polygon({{rx - 0.52f * u, base - 3.9f * u}, {rx, base - 5.4f * u}, {rx + 0.52f * u, base - 3.9f * u}},
                  {229, 57, 53, 255});
    paint.Circle(rx, base - 2.9f * u, 0.3f * u, {69, 90, 100, 255});
    paint.Circle(rx, base - 2.9f * u, 0.22f * u, {129, 212, 250, 255});
    DrawDeliveryMen(paint, camera, game);
}

// Delivery men go from the warehouse door (stop 0) to the rocket (1).
void WorldFrameView::DrawDeliveryMen(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game) {
    if (!Shows(Part::DeliveryMen) || !game.IsMainSceneBuilt()) return;
    const float u = camera.PixelsPerUnit();
    const float ground = WorldLayout::kYardGround;
    const float door = 1.9f, rocket = -1.6f;
    int n = 0;
    for (Porter* man : game.Delivery().DeliveryManPorters()) {
        // Progress is clamped so that a man never walks past either stop. Each further man is
        // shifted 0.35 units to the right, which keeps men with equal progress from hiding one
        // another: the third man at 0.5 stands at 1.9 - 1.75 + 0.7 = 0.85.
        const float d = std::clamp(man->State().progressDistance.Value(), 0.0f, 1.0f);
        const Vec2 feet = camera.WorldToScreen({door + (rocket - door) * d + 0.35f * static_cast<float>(n), ground + 0.45f});
        Minion(paint, feet, 0.9f * u);
        ++n;
    }
}

// "warehouse": the store room under the yard, with its shelves, its sign and
// its stock.
void WorldFrameView::DrawWarehouse(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game) {
    const float u = camera.PixelsPerUnit();
    const LayoutRect room = WorldLayout::Warehouse();
    // The floor is level with the underside of a cabin centred on kShaftTop, since DrawShaft puts
    // the cabin's edges half its height from its centre. Changing one without the other would
    // leave a step between the lift and the room.
    const float floorY = WorldLayout::kShaftTop - WorldLayout::kCabinHeight * 0.5f;
    Fill(paint, camera, {room.left, floorY, room.width, room.Top() - floorY}, {188, 120, 72, 255},
         {141, 85, 52, 255});
    Fill(paint, camera, {room.left, room.Top() - 0.3f, room.width, 0.3f}, {93, 64, 55, 255}, {78, 52, 46, 255});
    Fill(paint, camera, {room.left, room.bottom, room.width, floorY - room.bottom}, {109, 76, 65, 255},
         {78, 52, 46, 255});
    // Must follow the fill below the floor, because the board lies wholly inside the top of that
    // area.
    Fill(paint, camera, {room.left, floorY - 0.25f, room.width, 0.25f}, {161, 136, 127, 255}, {121, 85, 72, 255});

    // Shelves with crates.
    for (int shelf = 0; shelf < 2; ++shelf) {
        const float y = floorY + 1.1f + 1.3f * static_cast<float>(shelf);
        const Vec2 a = camera.WorldToScreen({-4.9f, y});
        paint.Rect(a.x, a.y, 5.4f * u, 0.14f * u, {78, 52, 46, 255});
        for (int i = 0; i < 5; ++i) {
            // Crates are 0.85 wide and 1.05 apart, which leaves gaps of 0.2. The fifth ends at
            // 0.15 + 4.2 + 0.85 = 5.2, just inside the 5.4 shelf.
            const float x = a.x + (0.15f + 1.05f * static_cast<float>(i)) * u;
            // Adding the shelf's number shifts the pattern by one, so crates above each other
            // differ in colour.
            const Color crate = (i + shelf) % 2 == 0 ? Color{255, 183, 77, 255} : Color{255, 138, 101, 255};
            paint.RoundRect(x, a.y - 0.8f * u, 0.85f * u, 0.8f * u, 0.08f * u, crate);
            paint.Rect(x + 0.1f * u, a.y - 0.45f * u, 0.65f * u, 0.08f * u, {0, 0, 0, 40});
        }
    }
    // The sign with the stock.
    const LayoutRect signRect = WorldLayout::WarehouseSign();
    const Vec2 sign = camera.WorldToScreen({signRect.left + signRect.width * 0.5f, signRect.Top()});
    paint.RoundRect(sign.x - signRect.width * 0.5f * u, sign.y, signRect.width * u, signRect.height * u, 0.2f * u,
                    {62, 39, 35, 255});
    paint.DrawText("Warehouse", {sign.x, sign.y + 0.12f * u}, 0.55f * u, {255, 224, 130, 255},
                              TextAlign::Center);
    // The room and its sign need no game state; only the stock below does, and it is left out as
    // well when there is no delivery state.
    if (!game.IsMainSceneBuilt()) return;
    if (DeliveryState* stock = game.State().DeliveryState.get()) {
        _text = Utils::LNToString(stock->warehousMoney.Value(), -1);
        const Vec2 at = camera.WorldToScreen({2.6f, floorY + 1.5f});
        paint.RoundRect(at.x - 1.0f * u, at.y - 0.1f * u, 2.0f * u, 0.75f * u, 0.2f * u, {93, 64, 55, 255});
        paint.DrawText(_text, {at.x, at.y}, 0.5f * u, kWhite, TextAlign::Center);
    }
}

// "line_background": one line's row with its machine, belt and crate.
void WorldFrameView::DrawLine(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game, int index) {
    const float u = camera.PixelsPerUnit();
    const LayoutRect row = WorldLayout::LineBackground(index);
    const bool even = index % 2 == 0;
    Fill(paint, camera, row, even ? Color{255, 204, 128, 255} : Color{255, 183, 77, 255},
         even ? Color{239, 154, 72, 255} : Color{230, 138, 52, 255});
    Fill(paint, camera, {row.left, row.bottom, row.width, 0.45f}, {121, 85, 72, 255}, {93, 64, 55, 255});
    Fill(paint, camera, {row.left, row.Top() - 0.18f, row.width, 0.18f}, {93, 64, 55, 255}, {121, 85, 72, 255});

    // Rows are counted from the catwalks but the machine comes from the generators, so the index
    // is checked against that list too. A row without a generator gets a null pointer, counts as
    // not owned and is painted as scenery only.
    const auto& generators = game.Lines().GetGenerators();
    const MinerGenerator* generator =
        index < static_cast<int>(generators.size()) ? generators[static_cast<std::size_t>(index)].get() : nullptr;
    const bool owned = generator != nullptr && generator->IsOwned().Value();

    // The belt.
    const float beltY = row.bottom + 1.35f;
    const Vec2 belt = camera.WorldToScreen({-3.3f, beltY});
    paint.RoundRect(belt.x, belt.y - 0.25f * u, 5.9f * u, 0.5f * u, 0.25f * u, {66, 66, 66, 255});
    // Eight rollers, 0.75 apart, from 0.3 to 5.55 units along the 5.9 unit belt.
    for (int i = 0; i < 8; ++i) paint.Circle(belt.x + (0.3f + 0.75f * i) * u, belt.y, 0.16f * u, {158, 158, 158, 255});
    // The machine on the left.
    const Vec2 machine = camera.WorldToScreen({-5.2f, row.bottom + 3.3f});
    paint.RoundRect(machine.x, machine.y, 1.9f * u, 2.85f * u, 0.2f * u, {84, 110, 122, 255});
    paint.RoundRect(machine.x + 0.2f * u, machine.y + 0.25f * u, 1.5f * u, 0.9f * u, 0.15f * u, {38, 50, 56, 255});
    paint.Circle(machine.x + 0.95f * u, machine.y + 1.9f * u, 0.35f * u, owned ? Color{102, 187, 106, 255}
                                                                                  : Color{189, 189, 189, 255});
    // The crate by the shaft.
    const Vec2 crate = camera.WorldToScreen({2.55f, row.bottom + 1.75f});
    paint.RoundRect(crate.x, crate.y, 0.95f * u, 1.3f * u, 0.1f * u, {141, 110, 99, 255});
    paint.Rect(crate.x, crate.y + 0.4f * u, 0.95f * u, 0.1f * u, {93, 64, 55, 255});

    // The line's number.
    const Vec2 plaque = camera.WorldToScreen({-4.25f, row.Top() - 0.75f});
    paint.Circle(plaque.x, plaque.y, 0.42f * u, {62, 39, 35, 255});
    // Lines are indexed from 0 but numbered from 1 for the player.
    _text = std::to_string(index + 1);
    paint.DrawText(_text, {plaque.x, plaque.y - 0.32f * u}, 0.5f * u, {255, 224, 130, 255},
                              TextAlign::Center);

    if (generator == nullptr) return;
    if (!owned) {
        // The shade is laid over the finished row, so it dims the machine, belt and number
        // together. The sign comes after it and stays bright. Returning here leaves out the
        // worker, the progress bar and the money.
        Fill(paint, camera, row, {0, 0, 0, 110}, {0, 0, 0, 150});
        const Vec2 sign = camera.WorldToScreen({0.0f, row.CenterY() + 0.5f});
        paint.RoundRect(sign.x - 2.2f * u, sign.y, 4.4f * u, 1.1f * u, 0.3f * u, {255, 193, 7, 255});
        _text = "Buy ";
        _text += Utils::LNToString(generator->GetBasePrice(), -1);
        paint.DrawText(_text, {sign.x, sign.y + 0.22f * u}, 0.55f * u, kInk, TextAlign::Center);
        return;
    }
    // A worker at the machine; the cycle fills the bar above the belt.
    Minion(paint, camera.WorldToScreen({-2.6f, row.bottom + 0.5f}), 1.2f * u);
    if (generator->IsActivated()) {
        // Clamped because the value sets both the bar's width and the roll's place, and either
        // would leave its track outside 0..1. At 0.5 the bar is 1.8 units wide and the roll sits
        // 0.3 + 2.65 = 2.95 units along the belt.
        const auto progress = static_cast<float>(std::clamp(generator->GetCurrentMiningProgress(), 0.0, 1.0));
        const Vec2 bar = camera.WorldToScreen({-1.6f, row.Top() - 0.55f});
        paint.RoundRect(bar.x, bar.y, 3.6f * u, 0.3f * u, 0.15f * u, {121, 85, 72, 255});
        // The fill is at least 0.3 wide, equal to its height, so its rounded ends always have
        // room: progress 0.05 would give 0.18 and is drawn as 0.3.
        paint.RoundRect(bar.x, bar.y, std::max(0.3f, 3.6f * progress) * u, 0.3f * u, 0.15f * u,
                        {102, 187, 106, 255});
        // A roll riding the belt.
        paint.Circle(belt.x + (0.3f + 5.3f * progress) * u, belt.y - 0.45f * u, 0.3f * u, kMinion);
    }
    // The line's money is written above the crate, at about half of the crate's 0.95 width, and is
    // skipped when the generator has no state.
    if (const CatwalkState* state = generator->GetState()) {
        _text = Utils::LNToString(state->Money(), -1);
        paint.DrawText(_text, {crate.x + 0.47f * u, crate.y - 0.7f * u}, 0.45f * u, kInk,
                                  TextAlign::Center);
    }
}

// "shaft": the lift's shaft from the warehouse down past the lines, and the
// cabin where the carrier is.
void WorldFrameView::DrawShaft(ArtPainter& paint, const WorldViewport& camera, HeadlessGame& game, int lineCount) {
    const float u = camera.PixelsPerUnit();
    const float top = WorldLayout::kYardGround - 0.3f;
    // The shaft ends where the soil begins, so it grows by itself as lines are added.
    const float bottom = WorldLayout::Underground(lineCount).Top();
    const float left = WorldLayout::kShaftX - WorldLayout::kShaftHalfWidth;
    if (!Visible(camera, bottom, top)) return;
    // Only the part in view is filled, with one unit to spare at either end so that its cut edges
    // stay off the screen. With the shaft's bottom at -80 and the view's at -30, filling stops at
    // -31. The colour gradient therefore spans this clipped stretch, not the whole shaft.
    const float viewTop = std::min(top, camera.ViewTop() + 1.0f);
    const float viewBottom = std::max(bottom, camera.ViewBottom() - 1.0f);
    Fill(paint, camera, {left, viewBottom, 2.0f * WorldLayout::kShaftHalfWidth, viewTop - viewBottom},
         {55, 71, 79, 255}, {38, 50, 56, 255});
    // Two rails, each 0.15 from its wall; the right one subtracts 0.27 because its own width of
    // 0.12 is included.
    for (float x : {left + 0.15f, left + 2.0f * WorldLayout::kShaftHalfWidth - 0.27f})
        Fill(paint, camera, {x, viewBottom, 0.12f, viewTop - viewBottom}, {144, 164, 174, 255}, {120, 144, 156, 255});

    if (!game.IsMainSceneBuilt()) return;
    const Porter* lift = game.Delivery().GetMainPorter();
    if (lift == nullptr) return;
    // CabinY gives the cabin's centre, while the painter wants the top left corner, so half the
    // height is added below.
    const float cabinY = WorldLayout::CabinY(lift->State().progressDistance.Value());
    const Vec2 cabin = camera.WorldToScreen({left + 0.1f, cabinY + WorldLayout::kCabinHeight * 0.5f});
    const float cw = (2.0f * WorldLayout::kShaftHalfWidth - 0.2f) * u, ch = WorldLayout::kCabinHeight * u;
    paint.RoundRect(cabin.x, cabin.y, cw, ch, 0.15f * u, {255, 179, 0, 255});
    paint.RoundRect(cabin.x + 0.15f * u, cabin.y + 0.3f * u, cw - 0.3f * u, ch - 0.6f * u, 0.1f * u,
                    {255, 224, 130, 255});
    // The cable hangs from the warehouse's ceiling.
    const float ceiling = camera.WorldToScreen({0.0f, top}).y;
    // Measured from the shaft's real top and not the clipped one, so the cable keeps its length
    // while the view scrolls. Its height is the pixel distance down to the cabin's roof and grows
    // as the lift descends.
    paint.Rect(cabin.x + cw * 0.5f - 0.04f * u, ceiling, 0.08f * u, cabin.y - ceiling, {33, 33, 33, 255});
    // The feet rest 0.3 units above the cabin's bottom, exactly on the lower edge of the light
    // inner panel.
    Minion(paint, {cabin.x + cw * 0.5f, cabin.y + ch - 0.3f * u}, 0.9f * u);
}

// "underground": soil and stones under the last line.
void WorldFrameView::DrawUnderground(ArtPainter& paint, const WorldViewport& camera, int lineCount) {
    const LayoutRect ground = WorldLayout::Underground(lineCount);
    // The soil is stretched 20 units below its layout, so that the clear colour does not show when
    // the view reaches past the end. The test and the fill must use the same extension, or soil
    // still in view would be dropped.
    if (!Visible(camera, ground.bottom - 20.0f, ground.Top())) return;
    Fill(paint, camera, {ground.left, ground.bottom - 20.0f, ground.width, ground.height + 20.0f},
         {109, 76, 65, 255}, {62, 39, 35, 255});
    const float u = camera.PixelsPerUnit();
    // The second number is a depth below the soil's top, not a world height, so the stones move
    // down with the soil when lines are added.
    const Vec2 stones[] = {{-4.0f, 0.8f}, {-1.5f, 1.9f}, {1.2f, 0.6f}, {3.5f, 1.6f}, {-2.8f, 2.4f}};
    for (const Vec2& s : stones) {
        const Vec2 p = camera.WorldToScreen({s.x, ground.Top() - s.y});
        paint.Ellipse(p.x, p.y, 0.5f * u, 0.3f * u, {141, 110, 99, 255}, {121, 85, 72, 255});
    }
}

RectI WorldFrameView::HudPanel(int outputWidth) {
    // Everything scales with the output's width alone, relative to 1125 pixels, and is rounded to
    // whole pixels. At 750 the scale is 2/3, which gives a panel of 373 by 80 at x 188, y 20.
    const float u = static_cast<float>(outputWidth) / 1125.0f;
    const int w = static_cast<int>(std::lround(560.0f * u)), h = static_cast<int>(std::lround(120.0f * u));
    return {(outputWidth - w) / 2, static_cast<int>(std::lround(30.0f * u)), w, h};
}

// "hud_cash": the player's cash over everything.
void WorldFrameView::DrawHud(ArtPainter& paint, HeadlessGame& game) {
    if (!game.IsMainSceneBuilt()) return;
    IRenderer& r = paint.Renderer();
    const RectI panel = HudPanel(r.OutputWidth());
    const auto x = static_cast<float>(panel.x), y = static_cast<float>(panel.y);
    const auto panelW = static_cast<float>(panel.w), panelH = static_cast<float>(panel.h);
    const float u = static_cast<float>(r.OutputWidth()) / 1125.0f;
    // A corner radius of half the height turns the panel into a pill, and the coin shares the
    // centre of its left cap.
    paint.RoundRect(x, y, panelW, panelH, panelH * 0.5f, {62, 39, 35, 255});
    paint.Circle(x + panelH * 0.5f, y + panelH * 0.5f, panelH * 0.36f, {255, 193, 7, 255});
    paint.Circle(x + panelH * 0.5f, y + panelH * 0.5f, panelH * 0.24f, {255, 224, 130, 255});
    _text = Utils::LNToString(game.State().Money(), -1);
    // The text's centre is moved right by a quarter of the panel's height to make room for the
    // coin. It uses the same width scale as HudPanel, so text and panel shrink together.
    r.DrawText(_text, {x + panelW * 0.5f + panelH * 0.25f, y + panelH * 0.16f}, 70.0f * u, kHudText,
               TextAlign::Center);
}

}  // namespace rf
