#pragma once

#include <deque>
#include <string>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

enum class GameType : int { MainGame = 0 };

// Settings of one production line.
struct MinerSettings {
    // The most workers a line can have; the last capacity milestone of the
    // settings sits there.
    static constexpr int kMaxLevel = 800;

    LargeNumber initialRevenue;
    double baseGrowthRate = 1.0;
    double basePeriod = 1.0;
    double rigCostMultiplier = 1.1;
    LargeNumber rigBaseCost;
    int id = 0;
    // Written at run time by the line system whenever the worker count changes.
    float EarningReceiveFraction = 0.0f;
    bool IsSimpleLevelProfitMultiplier = false;
};

struct Milestone {
    int level = 0;
    double growthRate = 1.0;
    int rollNumber = 1;
    // 1-based place in the list, written whenever a lookup passes it.
    int position = 0;
};

// One capacity step of the lift or the delivery men.
struct PorterMilestone {
    int levelMin = 0;
    int levelMax = 0;
    float capacityGrowth = 1.0f;
    bool isSolid = false;
};

struct PorterSettings {
    LargeNumber baseCapacity;
    LargeNumber baseLoadingSpeed;
    float baseMovementSpeed = 1.0f;
    float baseUpgradeCost = 1.0f;
    float baseSpeedGrowth = 0.0f;
    float baseUpgradeCostGrowth = 1.0f;
    // Built in code, not read from the asset.
    std::vector<PorterMilestone> porterMilestones;

    PorterSettings();
};

struct DeliveryManSettings {
    LargeNumber baseCapacity;
    float baseUpgradeCost = 1.0f;
    float baseCapacityGrowth = 1.0f;
    float baseUpgradeCostGrowth = 1.0f;
    std::vector<int> incrementPorterMilestones;
    // Built in code, not read from the asset.
    std::vector<PorterMilestone> capacityMilestones;

    DeliveryManSettings();
};

// Launching the finished rocket: the investors a run earns are
// investorsFactor x (cash earned over the run) ^ investorsRoot, rounded down,
// so each run earns more with diminishing returns; every launch multiplies
// the rocket's stage targets by rocketGrowth.
struct LaunchSettings {
    double investorsFactor = 1.0;
    double investorsRoot = 0.5;
    double rocketGrowth = 1.0;
    // The boardroom's lasting upgrades, bought with investors. Level n + 1
    // costs firstPrice x priceGrowth^n investors; each level adds `step` to the
    // effect. None (levels 0) when the asset has no "boardroom".
    struct Upgrade {
        double firstPrice = 1.0;
        double priceGrowth = 1.0;
        int levels = 0;
        double step = 0.0;
    };
    // Every manager costs (1 - step x level) of its price.
    Upgrade managers;
    // A new run's lift starts at 1 + step x level (a whole number per level).
    Upgrade liftStart;
    // A new run starts with its first step x level lines bought (whole lines).
    Upgrade startLines;
    // Every video booster lasts (1 + step x level) times as long.
    Upgrade videoBoosters;
    // A special unit's effect lasts, and a golden one pays, (1 + step x level)
    // times as much.
    Upgrade specialUnits;
    // Time away pays (1 + step x level) times as much.
    Upgrade timeAway;

    static constexpr int kMaxUpgradeLevels = 50;
    // The most step x levels of a scaling upgrade: at most 101 times longer.
    static constexpr double kMaxScaleSteps = 100.0;
};

// What an achievement counts; the names are the asset's "kind".
enum class AchievementKind : int {
    lines_owned = 0,   // lines of this run
    line_workers,      // workers on the busiest line of this run
    lift_level,        // the lift's level in this run
    warehouse_level,   // the delivery men's level in this run
    managers,          // managers hired over the whole game
    quests,            // quests finished over the whole game
    rocket_stages,     // rocket stages finished over the whole game
    launches,          // rockets launched
    special_units,     // special units taken
    earned_away,       // cash collected for time away
    cash_earned,       // cash earned over the whole game
    boardroom_levels,  // lasting upgrades bought with investors
};
inline constexpr int kAchievementKindCount = static_cast<int>(AchievementKind::boardroom_levels) + 1;
// The asset's name of a kind, and the kind of a name (false: no such kind).
const char* AchievementKindName(AchievementKind kind);
bool AchievementKindOf(const std::string& name, AchievementKind& kind);

// One achievement: earned once, when its count reaches the target, and from
// then on every line's income is rewardPercent higher (the rewards add up).
struct AchievementSettings {
    std::string id;
    std::string title;
    AchievementKind kind = AchievementKind::lines_owned;
    LargeNumber target;
    double rewardPercent = 0.0;
};

struct GameSettings {
    GameType gameType = GameType::MainGame;
    PorterSettings porterSettings;
    DeliveryManSettings deliveryManSettings;
    MinerSettings baseMinerSettings;
    // Derived per-line records. A deque so that references handed to the
    // line generators stay valid while later lines are derived.
    std::deque<MinerSettings> minerSettings;
    std::vector<Milestone> milestones;
    std::vector<int> questsTargets;
    LargeNumber shopManagerPrice;
    LargeNumber warehouseManagerPrice;
    LargeNumber collectionManagerPrice;
    double prestigeCoef = 0.0;
    int upgradeBaseNumber = 1;
    std::vector<LargeNumber> rocketStagesMilestones;
    // Optional in the asset; these defaults when absent.
    LaunchSettings launch;
    // Built in code from the boardroom's levels, not read from the asset:
    // what every manager's price is multiplied by, and what a video
    // booster's length, a special unit's effect and the pay for time away are.
    double managerPriceScale = 1.0;
    double videoBoosterScale = 1.0;
    double specialUnitScale = 1.0;
    double awayEarningsScale = 1.0;
    // Optional in the asset; none when absent.
    std::vector<AchievementSettings> achievements;

    static constexpr int kLineCount = 30;

    MinerSettings& GetMinerSettings(int id);
    void GenerateMinerSettings();
    const std::deque<MinerSettings>& GetMinerSettingsList() const { return minerSettings; }
};

// The asset: one GameSettings per game type.
struct SettingsSO {
    std::vector<GameSettings> games;
};

namespace SettingsUtils {
std::vector<PorterMilestone> CreatePorterCapacityMilestones();
}

}  // namespace rf
