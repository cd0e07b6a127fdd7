/*
 * Picks the fingers that may drive something, by testing each one against the mode, the hand-added
 * indices and where it went down. The hand-added list matters only in manual mode, but it survives
 * a change of mode.
 */
#include "world/camera/FingerFilter.h"

namespace rf {

void FingerFilter::AddFinger(int fingerIndex) {
    if (!IsManual(fingerIndex) && _manualCount < _manual.size()) {
        _manual[_manualCount++] = fingerIndex;
    }
}

void FingerFilter::RemoveFinger(int fingerIndex) {
    for (std::size_t i = 0; i < _manualCount; ++i) {
        if (_manual[i] == fingerIndex) {
            // The last entry fills the gap, so removing 4 from 4, 7, 9 leaves 9, 7. Order is free
            // to change, as only membership is tested.
            _manual[i] = _manual[--_manualCount];
            return;
        }
    }
}

void FingerFilter::UpdateAndGetFingers(const TouchInput& input, FingerSet& out) const {
    out.Clear();
    for (const Finger& f : input.Fingers()) {
        if (f.up) {
            continue;
        }
        if (Filter == FilterType::ManuallyAddedFingers) {
            // Fingers added by hand were chosen on purpose, wherever they began.
            if (IsManual(f.index)) {
                out.Add(&f);
            }
            continue;
        }
        if (IgnoreStartedOverGui && f.startedOverGui) {
            continue;
        }
        out.Add(&f);
    }
}

bool FingerFilter::IsManual(int fingerIndex) const {
    for (std::size_t i = 0; i < _manualCount; ++i) {
        if (_manual[i] == fingerIndex) {
            return true;
        }
    }
    return false;
}

}  // namespace rf
