#include "progress/Achievements.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {

// The decimal logarithm of an amount of one or more (0 below).
double Log10(const LargeNumber& n) {
    if (!(n.coefficient > 0.0)) return 0.0;
    return std::max(0.0, std::log10(n.coefficient) + 3.0 * n.magnitude);
}

}  // namespace

Achievements::Achievements(const std::vector<AchievementSettings>& table, AchievementRecord record)
    : _table(&table), _record(std::move(record)), _earned(table.size(), false) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!_record.Has(table[i].id)) continue;
        _earned[i] = true;
        ++_earnedCount;
        _incomeFactor += table[i].rewardPercent / 100.0;
    }
}

int Achievements::Check(const AchievementCounts& counts, int64_t now) {
    int found = 0;
    for (std::size_t i = 0; i < _table->size(); ++i) {
        const AchievementSettings& a = (*_table)[i];
        if (_earned[i] || counts[a.kind] < a.target) continue;
        _earned[i] = true;
        ++_earnedCount;
        ++found;
        _incomeFactor += a.rewardPercent / 100.0;
        _record.earned.push_back({a.id, now});
    }
    return found;
}

double Achievements::Progress(std::size_t index, const AchievementCounts& counts) const {
    if (_earned[index]) return 1.0;
    const AchievementSettings& a = (*_table)[index];
    const LargeNumber& count = counts[a.kind];
    if (!(count.coefficient > 0.0)) return 0.0;
    // Amounts that span many powers of ten (the cash) are measured on a
    // logarithmic scale, so the bar moves over a week as well as a minute.
    if (a.target.magnitude > 1) return std::clamp(Log10(count) / Log10(a.target), 0.0, 1.0);
    const double target = a.target.coefficient * std::pow(1000.0, a.target.magnitude);
    const double value = count.coefficient * std::pow(1000.0, count.magnitude);
    return std::clamp(value / target, 0.0, 1.0);
}

}  // namespace rf
