#pragma once

#include <array>
#include <string_view>

#include "state/QuestState.h"

namespace rf {

// What the quest panel shows of a quest's progress: the bar's fill and its
// text. A rocket stage's bar follows the earned share raised to the power
// 0.3, so it rises steeply at first (a share of 0.1 shows 50.12%). Formats
// into its own buffer: nothing is allocated.
class QuestProgress {
public:
    // The bar's fill, 0 to 1.
    float Bar() const { return _bar; }
    std::string_view Text() const { return {_text.data(), _length}; }

    void Measure(const QuestState& quest);
    // The rocket bar for current ÷ target before clamping (tests and the
    // debug line read it).
    static float RocketBar(double fraction);

private:
    std::array<char, 32> _text{};
    std::size_t _length = 0;
    float _bar = 0.0f;
};

}  // namespace rf
