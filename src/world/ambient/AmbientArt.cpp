/*
 * Draws the ambient decorations from plain shapes: a window with bars and a figure behind it,
 * soil, a burrow, an alligator and a mole. Register is the entry point; its painters either draw a
 * still picture from the size alone or pass the pose's time and skin to the helpers above. Nothing
 * is remembered between calls, so the same size, time and skin give the same picture. Coordinates
 * are centred with y up, and the order of the calls matters, since later shapes cover earlier
 * ones.
 */
#include "world/ambient/AmbientArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"

namespace rf {

namespace {

constexpr Color kInk{62, 39, 35, 255};
constexpr Color kWood{93, 64, 55, 255};
constexpr Color kSilhouette{38, 30, 56, 200};
constexpr Color kGator{104, 159, 56, 255};
constexpr Color kGatorDark{51, 105, 30, 255};
constexpr Color kGatorBelly{197, 225, 165, 255};
constexpr Color kWhite{255, 255, 255, 255};

// Eases from 0 to 1 as x goes from edge0 to edge1, flat at both ends and clamped outside. With
// edges 1.0 and 1.6, x = 1.15 gives t = 0.25 and a result of 0.0625 * 2.5, about 0.16. The edges
// must differ, as their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The silhouettes behind the window, in a box of `size` (centred, y up).
void Silhouette(Shapes& s, Vec2 size, char skin, float time) {
    // Swings by 4% of the height either way, about once every 2.4 s (2 pi / 2.6).
    const float bob = std::sin(time * 2.6f) * size.y * 0.04f;
    const float w = size.x, h = size.y;
    const float floor = -h * 0.5f;
    switch (skin) {
        case '2': {  // a bird on the sill, hopping
            const float x = std::sin(time * 1.3f) * w * 0.18f;
            // The absolute value turns the swing into hops: the bird rises by up to 8% of the
            // height and never sinks below its resting place.
            s.Ellipse({x, floor + h * 0.28f + std::fabs(bob) * 2.0f}, w * 0.13f, h * 0.17f, kSilhouette);
            s.Circle({x + w * 0.1f, floor + h * 0.48f + std::fabs(bob) * 2.0f}, h * 0.11f, kSilhouette);
            const std::array<Vec2, 3> beak{Vec2{x + w * 0.17f, floor + h * 0.5f},
                                           Vec2{x + w * 0.24f, floor + h * 0.46f},
                                           Vec2{x + w * 0.17f, floor + h * 0.43f}};
            s.Polygon(beak, kSilhouette);
            break;
        }
        case '3': {  // a cat with a swaying tail
            // The body's vertical radius equals its centre's height above the floor, so it rests
            // exactly on it; only the head and ears take the bob.
            s.Ellipse({0, floor + h * 0.25f}, w * 0.16f, h * 0.25f, kSilhouette);
            s.Circle({0, floor + h * 0.58f + bob}, h * 0.16f, kSilhouette);
            for (float side : {-1.0f, 1.0f}) {
                const std::array<Vec2, 3> ear{Vec2{side * w * 0.03f, floor + h * 0.68f + bob},
                                              Vec2{side * w * 0.1f, floor + h * 0.84f + bob},
                                              Vec2{side * w * 0.11f, floor + h * 0.62f + bob}};
                s.Polygon(ear, kSilhouette);
            }
            // Moves only the tip of the tail; the root stays put at the body.
            const float sway = std::sin(time * 2.0f) * w * 0.08f;
            s.Line({w * 0.12f, floor + h * 0.08f}, {w * 0.28f + sway, floor + h * 0.4f}, h * 0.06f, kSilhouette);
            break;
        }
        case '4': {  // a worker waving
            s.Ellipse({-w * 0.05f, floor + h * 0.2f}, w * 0.2f, h * 0.3f, kSilhouette);
            s.Circle({-w * 0.05f, floor + h * 0.6f + bob}, h * 0.2f, kSilhouette);
            const float wave = std::sin(time * 5.0f) * 0.25f;
            const Vec2 shoulder{w * 0.1f, floor + h * 0.32f};
            // The hand swings between 0.07 and 0.17 of the width beside the shoulder: 0.12 plus or
            // minus 0.25 * 0.2.
            s.Line(shoulder, {shoulder.x + w * (0.12f + wave * 0.2f), shoulder.y + h * 0.42f}, h * 0.08f, kSilhouette);
            break;
        }
        default: {  // a round worker peeking in, goggle and all
            // The body reaches 0.08 of the height below the floor (0.32 - 0.4), so even at the top
            // of the bob no gap opens under it.
            s.Ellipse({0, floor + h * 0.32f + bob}, w * 0.22f, h * 0.4f, kSilhouette);
            s.Ring({0, floor + h * 0.5f + bob}, h * 0.08f, h * 0.13f, {60, 50, 80, 200});
            break;
        }
    }
}

// Two values drive the pose: awake lifts the head, opens the eye and frees the tail, and yawn,
// scaled by awake, opens the jaw. The times of 1 s and 6 s match kAwakeFrom and kAwakeUntil in
// AlligatorHelper; change them together, or a tap could sound while the animal is drawn asleep.
void Alligator(Shapes& s, Vec2 size, float time, bool flip) {
    const float w = size.x, h = size.y;
    const float f = flip ? -1.0f : 1.0f;
    // Awake between 1 s and 6 s of the action: the head lifts and the jaw
    // opens in a long yawn.
    const float awake = Smooth(0.4f, 1.0f, time) * (1.0f - Smooth(6.0f, 6.8f, time));
    // The sine has a period of 5 s starting at 1 s: the mouth is widest near 2.25 s and shut from
    // 3.5 s to 6 s, where max cuts off the negative half. The next opening, from 6 s, is faded out
    // by awake before 6.8 s.
    const float yawn = awake * std::max(0.0f, std::sin((time - 1.0f) * 3.14159265f / 2.5f));
    const float tail = std::sin(time * 3.0f) * awake * h * 0.12f;
    const float base = -h * 0.5f;
    // Turns a fraction of the width into an x, mirrored when flipped: X(0.26) at width 2 is 0.52,
    // or -0.52 flipped. Horizontal positions of body parts must go through it, or they stay behind
    // when the animal turns.
    const auto X = [&](float x) { return f * x * w; };
    s.Ellipse({0, base + h * 0.06f}, w * 0.46f, h * 0.08f, {0, 0, 0, 70});
    // Tail, body, back bumps.
    const std::array<Vec2, 4> tailShape{Vec2{X(-0.18f), base + h * 0.12f}, Vec2{X(-0.5f), base + h * 0.1f + tail},
                                        Vec2{X(-0.5f), base + h * 0.16f + tail}, Vec2{X(-0.18f), base + h * 0.42f}};
    // Only the two points at the tip carry the swing, so the root stays joined to the body.
    s.Polygon(tailShape, kGatorDark);
    s.Ellipse({X(-0.02f), base + h * 0.27f}, w * 0.26f, h * 0.22f, kGator);
    s.Ellipse({X(-0.02f), base + h * 0.14f}, w * 0.22f, h * 0.08f, kGatorBelly);
    for (int i = 0; i < 4; ++i)
        s.Circle({X(-0.2f + 0.1f * static_cast<float>(i)), base + h * 0.47f}, h * 0.06f, kGatorDark);
    // Legs.
    for (float x : {-0.16f, 0.1f}) s.Ellipse({X(x), base + h * 0.1f}, w * 0.05f, h * 0.07f, kGatorDark);
    // Head with snout; the upper jaw swings up with the yawn.
    const Vec2 head{X(0.26f), base + h * (0.3f + 0.06f * awake)};
    // Waking raises the head's centre from 0.30 to 0.36 of the height; the jaws and the eye are
    // placed from it and rise along.
    s.Ellipse(head, w * 0.1f, h * 0.17f, kGator);
    const float lift = yawn * h * 0.28f;
    const std::array<Vec2, 4> lower{Vec2{head.x, head.y - h * 0.12f}, Vec2{X(0.49f), head.y - h * 0.1f},
                                    Vec2{X(0.49f), head.y - h * 0.02f}, Vec2{head.x, head.y + h * 0.02f}};
    // Below this the jaws practically touch, so the mouth and teeth are left out.
    if (yawn > 0.05f) {
        const std::array<Vec2, 4> mouth{Vec2{head.x, head.y - h * 0.02f}, Vec2{X(0.47f), head.y - h * 0.04f},
                                        Vec2{X(0.47f), head.y + lift}, Vec2{head.x, head.y + h * 0.06f}};
        s.Polygon(mouth, {183, 28, 28, 255});
        for (int i = 0; i < 3; ++i) {
            const float tx = 0.33f + 0.05f * static_cast<float>(i);
            // Both heights scale with lift, so the teeth point down from the upper jaw and flatten
            // as it closes.
            const std::array<Vec2, 3> tooth{Vec2{X(tx), head.y + lift * 0.9f},
                                            Vec2{X(tx + 0.02f), head.y + lift * 0.55f},
                                            Vec2{X(tx + 0.04f), head.y + lift * 0.9f}};
            s.Polygon(tooth, kWhite);
        }
    }
    // Both jaws are drawn after the mouth, to cover its upper and lower edges.
    s.Polygon(lower, kGator);
    const std::array<Vec2, 4> upper{Vec2{head.x, head.y + h * 0.02f}, Vec2{X(0.5f), head.y + lift - h * 0.02f},
                                    Vec2{X(0.5f), head.y + lift + h * 0.07f}, Vec2{head.x, head.y + h * 0.14f}};
    s.Polygon(upper, kGator);
    s.Circle({X(0.48f), head.y + lift + h * 0.04f}, h * 0.025f, kGatorDark);
    // The eye: a lid line while asleep, open while awake.
    const Vec2 eye{X(0.25f), head.y + h * 0.16f};
    s.Circle(eye, h * 0.07f, kGator);
    // awake passes 0.5 at 0.7 s and again at 6.4 s, the midpoints of its two ramps.
    if (awake > 0.5f) {
        s.Circle(eye, h * 0.055f, {255, 241, 118, 255});
        s.Ellipse(eye, h * 0.015f, h * 0.045f, kInk);
    } else {
        s.Line({eye.x - h * 0.05f, eye.y}, {eye.x + h * 0.05f, eye.y}, h * 0.02f, kGatorDark);
        // Snoring: three small z's drifting up.
        const float drift = std::fmod(time * 0.5f + 10.0f, 1.0f);
        // The letters share one drift: they rise by a tenth of the height and drop back every 2 s,
        // and a later one is larger and higher.
        for (int i = 0; i < 2; ++i) {
            const float k = static_cast<float>(i);
            const Vec2 z{X(0.2f + 0.08f * k), base + h * (0.75f + 0.2f * k + 0.1f * drift)};
            const float r = h * (0.06f + 0.02f * k);
            // The strokes use r directly rather than X, so the letter is not mirrored on a flipped
            // alligator.
            s.Line({z.x - r, z.y + r}, {z.x + r, z.y + r}, h * 0.02f, {255, 255, 255, 200});
            s.Line({z.x + r, z.y + r}, {z.x - r, z.y - r}, h * 0.02f, {255, 255, 255, 200});
            s.Line({z.x - r, z.y - r}, {z.x + r, z.y - r}, h * 0.02f, {255, 255, 255, 200});
        }
    }
}

void Mole(Shapes& s, Vec2 size, float time) {
    const float w = size.x, h = size.y;
    const float base = -h * 0.5f;
    // Up for the middle of each loop, down in its hole otherwise.
    const float up = Smooth(1.0f, 1.6f, time) * (1.0f - Smooth(4.2f, 4.8f, time));
    s.Ellipse({0, base + h * 0.1f}, w * 0.42f, h * 0.1f, {46, 27, 22, 255});
    // Before 1.0 s and after 4.8 s up is 0 and only the hole shows; from 1.6 s to 4.2 s the mole
    // is fully out.
    if (up > 0.02f) {
        const float y = base + h * (0.1f + 0.45f * up);
        // The body grows as it rises: at up = 0.5 its centre is at 0.325 of the height with a
        // half-height of 0.17, at up = 1 it is 0.55 and 0.32.
        s.Ellipse({0, y}, w * 0.26f, h * 0.3f * up + h * 0.02f, {93, 64, 55, 255});
        // The offsets of the face shrink with up too, which keeps it on the body while that is
        // still small.
        s.Ellipse({0, y + h * 0.1f * up}, w * 0.12f, h * 0.08f, {248, 187, 208, 255});
        for (float side : {-1.0f, 1.0f}) s.Circle({side * w * 0.1f, y + h * 0.2f * up}, h * 0.035f, kInk);
        s.Ellipse({0, y + h * 0.1f * up - h * 0.07f}, w * 0.1f, h * 0.03f, {255, 255, 255, 230});
    }
    // The rim of the hole in front.
    s.Ellipse({0, base + h * 0.06f}, w * 0.44f, h * 0.06f, {121, 85, 72, 255});
}

}  // namespace

// The pane and the bars are separate pictures, so a silhouette can stand between them. The
// painters leave the passed colour unnamed and use their own.
void AmbientArt::Register(ArtRegistry& art) {
    art.Register(std::string(kWindow), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // e is the frame's thickness, taken from the height for all four sides, so a wide window
        // keeps an even border.
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, e = size.y * 0.08f;
        s.RoundRect(x, y, size.x, size.y, e * 1.5f, kInk);
        s.GradientRect(x + e, y + e, size.x - 2 * e, size.y - 2 * e, {187, 222, 251, 255}, {100, 181, 246, 255});
        // A soft cloud drifting past outside.
        s.Ellipse({x + size.x * 0.3f, y + size.y * 0.68f}, size.x * 0.14f, size.y * 0.09f, {255, 255, 255, 170});
    });
    art.Register(std::string(kWindowBars), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        // The same e as in the pane, so the bars end at the frame's inner edge; change both
        // together.
        const float x = -size.x * 0.5f, y = -size.y * 0.5f, e = size.y * 0.08f;
        s.Rect(-e * 0.35f, y + e, e * 0.7f, size.y - 2 * e, kWood);
        s.Rect(x + e, -e * 0.35f, size.x - 2 * e, e * 0.7f, kWood);
        s.Line({x + size.x * 0.62f, y + size.y * 0.8f}, {x + size.x * 0.75f, y + size.y * 0.62f}, e * 0.5f,
               {255, 255, 255, 110});
        // The sill juts out by e on each side and 0.8 e below, so this picture draws a little
        // outside its size.
        s.RoundRect(x - e, y - e * 0.8f, size.x + 2 * e, e * 1.4f, e * 0.5f, kWood);
    });
    art.RegisterAnimated(std::string(kShadow),
                         [](Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose& pose) {
                             // Only the first character of the skin counts. The empty check must
                             // come first, as front() on an empty string is undefined; '1' leads
                             // to the default figure.
                             Silhouette(s, size, pose.skin.empty() ? '1' : pose.skin.front(), pose.time);
                         });
    art.Register(std::string(kSoil), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        const float x = -size.x * 0.5f, top = size.y * 0.5f;
        s.GradientRect(x, -size.y * 0.5f, size.x, size.y, {46, 27, 22, 255}, {109, 76, 65, 255});
        s.Rect(x, top - 0.18f, size.x, 0.18f, {78, 52, 46, 255});
        // Stones and roots near the top, where the camera stops.
        const Vec2 stones[] = {{-4.4f, 0.7f}, {-0.9f, 0.45f}, {1.6f, 2.6f}, {4.2f, 1.1f}, {-3.6f, 2.7f}, {0.3f, 2.9f}};
        // Here y is a depth below the top edge, and offsets and radii are fixed units that do not
        // scale with size. The stones reach 4.85 to the side (4.4 + 0.45) and 3.16 down (2.9 +
        // 0.26), so a smaller picture would not contain them.
        for (const Vec2& p : stones) {
            s.Ellipse({p.x, top - p.y}, 0.45f, 0.26f, {141, 110, 99, 255});
            s.Ellipse({p.x - 0.08f, top - p.y + 0.07f}, 0.26f, 0.1f, {161, 136, 127, 255});
        }
        s.Line({3.2f, top - 0.2f}, {3.5f, top - 0.9f}, 0.07f, {141, 110, 99, 255});
        // Starts where the thicker piece ends, so the two lines read as one tapering root.
        s.Line({3.5f, top - 0.9f}, {3.3f, top - 1.3f}, 0.05f, {141, 110, 99, 255});
    });
    art.Register(std::string(kBurrow), [](Shapes& s, const Affine2&, Vec2 size, Color, float) {
        s.RadialGradient({0, 0}, size.x * 0.5f, size.y * 0.5f, {33, 20, 16, 255}, {62, 39, 35, 255});
        s.Ellipse({0, -size.y * 0.36f}, size.x * 0.44f, size.y * 0.12f, {78, 52, 46, 255});
    });
    art.RegisterAnimated(std::string(kAlligator),
                         [](Shapes& s, const Affine2&, Vec2 size, Color, float, const ArtPose& pose) {
                             // A skin starting with '2' faces left; any other, or none, faces
                             // right.
                             Alligator(s, size, pose.time, !pose.skin.empty() && pose.skin.front() == '2');
                         });
    art.RegisterAnimated(std::string(kMole), [](Shapes& s, const Affine2&, Vec2 size, Color, float,
                                                const ArtPose& pose) { Mole(s, size, pose.time); });
}

}  // namespace rf
