/*
 * Builds the parts of the settings that are computed rather than read: the production lines'
 * records, scaled one from another, and the capacity milestone rows that both constructors here
 * share. GenerateMinerSettings fills the line list in id order, and later calls of
 * GetMinerSettings find their records there. The achievement kind names are one table, read in
 * both directions.
 */
#include "settings/GameSettings.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace rf {

PorterSettings::PorterSettings() : porterMilestones(SettingsUtils::CreatePorterCapacityMilestones()) {}

DeliveryManSettings::DeliveryManSettings() : capacityMilestones(SettingsUtils::CreatePorterCapacityMilestones()) {}

namespace {

// Entries stand in enumerator order, because both lookups below use the index as the kind's value;
// a new kind needs its name at the same place.
constexpr std::array<const char*, kAchievementKindCount> kAchievementKindNames{
    "lines_owned",   "line_workers", "lift_level",    "warehouse_level", "managers",    "quests",
    "rocket_stages", "launches",     "special_units", "earned_away",     "cash_earned", "boardroom_levels"};

}  // namespace

const char* AchievementKindName(AchievementKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kAchievementKindNames.size() ? kAchievementKindNames[i] : "unknown";
}

bool AchievementKindOf(const std::string& name, AchievementKind& kind) {
    for (std::size_t i = 0; i < kAchievementKindNames.size(); ++i) {
        if (name == kAchievementKindNames[i]) {
            kind = static_cast<AchievementKind>(i);
            return true;
        }
    }
    return false;
}

namespace {

struct Factors {
    double cost;
    double revenue;
};

Factors FactorsFor(int id) {
    if (id == 1) {
        return {100.0, 50.0};
    }
    if (id == 5) {
        return {200.0, 300.0};
    }
    if (id % 5 == 0 && id >= 10) {
        const int c = id / 5;
        return {200.0 * std::pow(10.0, c - 1), 5000.0 * std::pow(2.0, c - 1)};
    }
    return {20.0, 10.0};
}

}  // namespace

// A missing record is derived from the last one in the list, not from id - 1, so ids must first be
// asked in ascending order from 0.
MinerSettings& GameSettings::GetMinerSettings(int id) {
    for (auto& s : minerSettings) {
        if (s.id == id) {
            return s;
        }
    }
    MinerSettings record;
    record.basePeriod = baseMinerSettings.basePeriod;
    record.baseGrowthRate = baseMinerSettings.baseGrowthRate;
    record.rigCostMultiplier = baseMinerSettings.rigCostMultiplier;
    record.EarningReceiveFraction = 0.0f;
    record.IsSimpleLevelProfitMultiplier = false;
    if (minerSettings.empty()) {
        // The first record is always the template line, whatever id was asked.
        record.id = 0;
        record.rigBaseCost = baseMinerSettings.rigBaseCost;
        record.initialRevenue = baseMinerSettings.initialRevenue;
    } else {
        const MinerSettings& previous = minerSettings.back();
        const Factors f = FactorsFor(id);
        record.id = id;
        record.rigBaseCost = previous.rigBaseCost * LargeNumber(f.cost);
        record.initialRevenue = previous.initialRevenue * LargeNumber(f.revenue);
    }
    minerSettings.push_back(record);
    return minerSettings.back();
}

void GameSettings::GenerateMinerSettings() {
    for (int id = 0; id < kLineCount; ++id) {
        GetMinerSettings(id);
    }
}

std::vector<PorterMilestone> SettingsUtils::CreatePorterCapacityMilestones() {
    std::vector<PorterMilestone> rows = {
        {1, 9, 1.33f, false},   {10, 10, 2.66f, true},   {11, 20, 1.33f, false},
        {21, 39, 1.11f, false}, {40, 40, 2.22f, true},   {41, 79, 1.11f, false},
        {80, 80, 2.22f, true},  {81, 199, 1.11f, false}, {200, 200, 2.22f, true},
    };
    rows.reserve(9 + 2 * 26);
    // The first pass turns 200 into a row for 201 to 249 and a solid one at 250; 26 passes reach
    // level 1500, with 6.66 at each multiple of 500.
    for (int i = 0; i < 26; ++i) {
        const int m = rows.back().levelMax;
        rows.push_back({m + 1, m + 49, 1.11f, false});
        const int b = m + 50;
        rows.push_back({b, b, b % 500 == 0 ? 6.66f : 3.33f, true});
    }
    rows.back().capacityGrowth = 6.66f;
    return rows;
}

}  // namespace rf
