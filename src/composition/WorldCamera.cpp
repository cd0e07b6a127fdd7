/*
 * Turns pointer and wheel input into a camera that moves only vertically. Screen, limit, drag and
 * wheel changes all end in Clamp, which bounds the height and hands it to the engine camera.
 * HandleInput follows one finger from press to release and reports a tap if it never became a
 * drag.
 */
#include "composition/WorldCamera.h"

#include <algorithm>
#include <cmath>

#include "composition/GameInput.h"
#include "composition/WorldLayout.h"

namespace rf {

void WorldCamera::SetScreen(int widthPixels, int heightPixels) {
    _camera.SetScreenSize(widthPixels, heightPixels);
    _camera.SetOrthographicSize(OrthographicCamera::SizeToFitWidth(WorldLayout::kWorldWidth, _camera.ScreenWidth(),
                                                                   _camera.ScreenHeight()));
    Clamp();
}

void WorldCamera::SetLimits(float bottom, float top) {
    // A bottom above top would break std::clamp, so (5, 2) becomes the range 2..2.
    _bottom = std::min(bottom, top);
    _top = top;
    Clamp();
}

void WorldCamera::SetY(float y) {
    _y = y;
    Clamp();
}

void WorldCamera::Clamp() {
    _y = std::clamp(_y, _bottom, _top);
    _camera.SetPosition({0.0f, _y});
}

bool WorldCamera::HandleInput(const GameInput& input, Vec2& tapWorld) {
    bool tapped = false;
    for (const PointerInput& p : input.pointers) {
        const Vec2 at{p.x, p.y};
        switch (p.phase) {
            case PointerInput::Phase::Down:
                if (_pressed) break;
                _pressed = true;
                _finger = p.finger;
                _pressStart = _last = at;
                _dragging = false;
                break;
            case PointerInput::Phase::Move:
                if (!_pressed || p.finger != _finger) break;
                if (std::hypot(at.x - _pressStart.x, at.y - _pressStart.y) > kTapSlop) _dragging = true;
                if (_dragging) {
                    // Dragging down pulls the world down: the camera rises.
                    _y += (at.y - _last.y) / PixelsPerUnit();
                    Clamp();
                }
                // Updated within the slop too, so the first dragging move scrolls by its own step,
                // not the whole distance since the press.
                _last = at;
                break;
            case PointerInput::Phase::Up:
                if (!_pressed || p.finger != _finger) break;
                // Measured again because the finger may lift elsewhere without a Move first.
                if (!_dragging && std::hypot(at.x - _pressStart.x, at.y - _pressStart.y) <= kTapSlop) {
                    tapWorld = ScreenToWorld(at);
                    tapped = true;
                }
                _pressed = false;
                _finger = -1;
                break;
        }
    }
    if (input.wheelY != 0.0f) {
        _y += input.wheelY * kWheelStep;
        Clamp();
    }
    return tapped;
}

}  // namespace rf
