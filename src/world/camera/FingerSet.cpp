/*
 * Collects pointers to the picked fingers and averages their positions. The fingers are not
 * copied, so they must outlive the set's use.
 */
#include "world/camera/FingerSet.h"

namespace rf {

void FingerSet::Add(const Finger* finger) {
    // A null pointer or a finger beyond the capacity is dropped silently.
    if (finger != nullptr && _count < _items.size()) {
        _items[_count++] = finger;
    }
}

Vec2 FingerSet::ScreenCenter() const {
    Vec2 sum;
    for (std::size_t i = 0; i < _count; ++i) {
        sum.x += _items[i]->screenPosition.x;
        sum.y += _items[i]->screenPosition.y;
    }
    if (_count > 0) {
        sum.x /= static_cast<float>(_count);
        sum.y /= static_cast<float>(_count);
    }
    return sum;
}

// Shares its fingers and divisor with ScreenCenter, so one of two fingers moving 10 pixels shifts
// the centre by 5.
Vec2 FingerSet::LastScreenCenter() const {
    Vec2 sum;
    for (std::size_t i = 0; i < _count; ++i) {
        sum.x += _items[i]->lastScreenPosition.x;
        sum.y += _items[i]->lastScreenPosition.y;
    }
    if (_count > 0) {
        sum.x /= static_cast<float>(_count);
        sum.y /= static_cast<float>(_count);
    }
    return sum;
}

}  // namespace rf
