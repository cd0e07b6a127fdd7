/*
 * Keeps the live fingers packed in the first _count slots of a fixed array. Pointer events edit a
 * finger in place through FindMutable, and a lifted one stays behind, marked up, for the frame's
 * readers. EndFrame then closes the gaps.
 */
#include "world/camera/TouchInput.h"

namespace rf {

void TouchInput::PointerDown(int index, Vec2 position, bool startedOverGui) {
    if (Finger* f = FindMutable(index)) {
        if (!f->up) {
            f->screenPosition = position;
            return;
        }
        // Lifted and pressed again within one frame: a new touch.
        *f = Finger{index, position, position, position, startedOverGui, false};
        return;
    }
    // The index is new and every slot is taken, so the touch is dropped; its later moves and its
    // lift find no entry and change nothing.
    if (_count == _fingers.size()) {
        return;
    }
    _fingers[_count++] = Finger{index, position, position, position, startedOverGui, false};
}

void TouchInput::PointerMove(int index, Vec2 position) {
    if (Finger* f = FindMutable(index); f != nullptr && !f->up) {
        f->screenPosition = position;
    }
}

void TouchInput::PointerUp(int index, Vec2 position) {
    if (Finger* f = FindMutable(index); f != nullptr && !f->up) {
        f->screenPosition = position;
        f->up = true;
    }
}

void TouchInput::ReleaseAll() {
    for (std::size_t i = 0; i < _count; ++i) {
        _fingers[i].up = true;
    }
}

void TouchInput::EndFrame() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _count; ++i) {
        if (_fingers[i].up) {
            continue;
        }
        // kept never runs ahead of i, so no unread slot is overwritten: with the middle of three
        // fingers lifted, slot 2 is copied to slot 1.
        _fingers[kept] = _fingers[i];
        _fingers[kept].lastScreenPosition = _fingers[kept].screenPosition;
        ++kept;
    }
    _count = kept;
}

const Finger* TouchInput::Find(int index) const {
    for (std::size_t i = 0; i < _count; ++i) {
        if (_fingers[i].index == index) {
            return &_fingers[i];
        }
    }
    return nullptr;
}

Finger* TouchInput::FindMutable(int index) {
    return const_cast<Finger*>(static_cast<const TouchInput*>(this)->Find(index));
}

}  // namespace rf
