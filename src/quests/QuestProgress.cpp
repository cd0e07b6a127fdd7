/*
 * Turns a quest's amounts into a bar fill and a text in a fixed buffer, by large-number share for
 * a rocket stage and by plain counts otherwise.
 */
#include "quests/QuestProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rf {

float QuestProgress::RocketBar(double fraction) {
    // Single precision, as the bar has always been computed.
    const float f = static_cast<float>(fraction);
    // A negative base would give NaN, so zero and below count as an empty bar.
    return f > 0.0f ? std::pow(f, 0.3f) : 0.0f;
}

void QuestProgress::Measure(const QuestState& quest) {
    int written = 0;
    if (quest.isLnTarget) {
        const LargeNumber share = LargeNumber::DivNonAlloc({}, quest.lnCurrentAmount, quest.lnTargetAmount);
        const double fraction = quest.lnTargetAmount.coefficient == 0.0 ? 0.0 : share.TryParseToDouble();
        // A share past the target only lasts until the stage completes.
        const float p = std::clamp(RocketBar(fraction), 0.0f, 1.0f);
        // The text shows the curved value, not the earned share: a share of 0.5 reads 81.23%.
        written = std::snprintf(_text.data(), _text.size(), "%.2f%%", static_cast<double>(p) * 100.0);
        _bar = p;
    } else {
        // The text is not clamped: 12 of 10 reads 12/10 beside a full bar.
        written = std::snprintf(_text.data(), _text.size(), "%d/%d", quest.currentAmount, quest.targetAmount);
        _bar = quest.targetAmount > 0
                   ? std::clamp(static_cast<float>(quest.currentAmount) / static_cast<float>(quest.targetAmount), 0.0f,
                                1.0f)
                   : 0.0f;
    }
    // snprintf returns the length it wanted, which can exceed the buffer; a negative result means
    // failure and gives an empty text.
    _length = written > 0 ? std::min(static_cast<std::size_t>(written), _text.size() - 1) : 0;
}

}  // namespace rf
