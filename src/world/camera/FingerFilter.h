#pragma once

#include <array>
#include <cstddef>

#include "world/camera/FingerSet.h"
#include "world/camera/TouchInput.h"

namespace rf {

// Which fingers drive something: every finger on the screen, or only the
// fingers added by hand (none, unless code adds some, which is how input is
// blocked). Fingers that went down on the user interface are left out unless
// told otherwise; lifted fingers are always left out.
class FingerFilter {
public:
    enum class FilterType { AllFingers, ManuallyAddedFingers };

    FilterType Filter = FilterType::AllFingers;
    bool IgnoreStartedOverGui = true;

    // Adding a finger already added does nothing; at most
    // TouchInput::kMaxFingers are kept.
    void AddFinger(int fingerIndex);
    void RemoveFinger(int fingerIndex);
    void RemoveAllFingers() { _manualCount = 0; }
    std::size_t ManualFingerCount() const { return _manualCount; }

    // Replaces `out` with the fingers of `input` that pass the filter.
    void UpdateAndGetFingers(const TouchInput& input, FingerSet& out) const;

private:
    bool IsManual(int fingerIndex) const;

    std::array<int, TouchInput::kMaxFingers> _manual{};
    std::size_t _manualCount = 0;
};

}  // namespace rf
