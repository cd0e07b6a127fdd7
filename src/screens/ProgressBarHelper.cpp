/*
 * Shows a fraction on a fill rectangle by width or by position, touching it only on the first
 * Update and when the fraction has changed since.
 */
#include "screens/ProgressBarHelper.h"

#include <algorithm>

namespace rf {

ProgressBarHelper::ProgressBarHelper(IRectTarget& fill, float progress, bool updateWidthFlag, float maxWidthValue)
    : updateWidth(updateWidthFlag), maxWidth(maxWidthValue), _rect(fill), _progress(progress) {}

void ProgressBarHelper::Progress(float progress) {
    if (_started) {
        _progress = progress;
    }
}

void ProgressBarHelper::Update() {
    if (!_started) {
        _started = true;
        if (!updateWidth) {
            _width = _rect.Width();
            // At progress 0 the fill rests one full width left: with width 200, progress 0.25
            // gives -200 + 50 = -150.
            _rect.SetLocalPosition(-_width, _rect.LocalY(), 0.0f);
            startPosition = _rect.LocalX();
        }
        Apply();
        return;
    }
    if (_progress != _shown) {
        Apply();
    }
}

void ProgressBarHelper::Apply() {
    _shown = _progress;
    if (updateWidth) {
        // A negative maxWidth gives an upper bound of 0, as std::clamp needs its bounds in order.
        _rect.SetWidth(std::clamp(maxWidth * _progress, 0.0f, std::max(maxWidth, 0.0f)));
    } else {
        // Not clamped: past 1 the fill slides beyond its frame, below 0 short of it.
        _rect.SetLocalPosition(startPosition + _width * _progress, _rect.LocalY(), 0.0f);
    }
}

}  // namespace rf
