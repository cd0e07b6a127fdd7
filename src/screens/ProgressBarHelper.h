#pragma once

#include "screens/IRectTarget.h"

namespace rf {

// The fill of a progress bar. A growing bar widens its fill up to maxWidth;
// a sliding bar moves a full-width fill from just left of its frame (0) to
// inside it (1), the frame masking what lies outside. Call Update once per
// frame; the first call starts the bar, and until then Progress is ignored.
class ProgressBarHelper {
public:
    ProgressBarHelper(IRectTarget& fill, float progress, bool updateWidth, float maxWidth);

    // Sets the fraction (0 to 1); ignored until the bar has started.
    void Progress(float progress);
    void Update();

    bool Started() const { return _started; }
    float CurrentProgress() const { return _progress; }

    const bool updateWidth;
    const float maxWidth;

private:
    void Apply();

    IRectTarget& _rect;
    float _progress;
    float _width = 0.0f;
    float startPosition = 0.0f;
    float _shown = 0.0f;
    bool _started = false;
};

}  // namespace rf
