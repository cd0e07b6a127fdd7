#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "control/Purchases.h"
#include "numbers/LargeNumber.h"

namespace rf {

class IDeliverySystem;
class IMinerSystem;
class PlayerData;
class RocketLaunch;
struct GameSettings;
struct LaunchRecord;

// The boardroom's lasting upgrades; the order of LaunchRecord::boardroom.
enum class BoardroomUpgrade { Managers, LiftStart, StartLines, VideoBoosters, SpecialUnits, TimeAway };
inline constexpr std::array<BoardroomUpgrade, 6> kBoardroomUpgrades{
    BoardroomUpgrade::Managers,      BoardroomUpgrade::LiftStart,    BoardroomUpgrade::StartLines,
    BoardroomUpgrade::VideoBoosters, BoardroomUpgrade::SpecialUnits, BoardroomUpgrade::TimeAway};
// The upgrade's key in the settings' "boardroom" block.
std::string_view BoardroomUpgradeKey(BoardroomUpgrade upgrade);

// One upgrade's next level as the boardroom shows it. `purchase.price` is in
// investors, `affordable` against the investors held.
struct BoardroomQuote {
    PurchaseQuote purchase;
    int level = 0;   // bought so far
    int levels = 0;  // the top
    // Managers: what every manager's price is multiplied by; lift start: the
    // level a new run's lift starts at; start lines: the lines a new run
    // starts with; the others: how many times as long (or as much) video
    // boosters, special units and time away give. Now and with the next level.
    double effect = 1.0;
    double effectAfter = 1.0;
    // The income factor of the investors, now and after paying the price.
    LargeNumber factor{1.0};
    LargeNumber factorAfter{1.0};
};

// Investors buy lasting upgrades, priced and sized in the settings' launch
// block; paying lowers every line's prestige, so the income factor drops by
// the price. Nothing is for sale, and nothing applies, before a launch.
class Boardroom {
public:
    Boardroom(PlayerData& playerData, IMinerSystem& minerSystem, IDeliverySystem& delivery, RocketLaunch& launches);

    BoardroomQuote Quote(BoardroomUpgrade upgrade) const;
    // The level is written to the launch record first, then the save with
    // the investors lowered: a stop between them leaves the player the
    // level and the investors, never neither. A head start (lines, the
    // lift) also comes at once where the run being played has less.
    PurchaseResult Buy(BoardroomUpgrade upgrade);

    // The effect of `level` levels of `upgrade` under `settings`.
    static double Effect(BoardroomUpgrade upgrade, const GameSettings& settings, int level);
    // The record's levels into the settings' scales (managerPriceScale,
    // videoBoosterScale, specialUnitScale, awayEarningsScale); none before a launch.
    static void Apply(std::vector<GameSettings>& settings, const LaunchRecord& record);
    static void Apply(GameSettings& settings, const LaunchRecord& record);
    // The level a new run's lift starts at.
    static int LiftStartLevel(const GameSettings& settings, const LaunchRecord& record);
    // The lines a new run starts with bought (0: none, as a new game).
    static int StartLines(const GameSettings& settings, const LaunchRecord& record);

private:
    PlayerData& _playerData;
    IMinerSystem& _minerSystem;
    IDeliverySystem& _delivery;
    RocketLaunch& _launches;
};

}  // namespace rf
