/*
 * Prices, sells and applies lasting upgrades that are paid for in investors. An upgrade's step,
 * level cap and price curve come from the settings' launch block, its bought level from the launch
 * record. Effect turns the two into one number, which Quote reports, Apply stores as a scale, and
 * StartLines and LiftStartLevel round into head starts. No balance is kept here: investors are
 * read through RocketLaunch and lowered on the lines' prestige. Buy quotes first, then lowers
 * prestige, raises the record, reapplies the scales and saves, in that order.
 */
#include "control/launch/Boardroom.h"

#include <algorithm>
#include <cmath>

#include "control/launch/RocketLaunch.h"
#include "production/IMinerSystem.h"
#include "production/MinerGenerator.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/LaunchRecord.h"
#include "state/PlayerData.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

// TimeAway leaves the switch for the final return, so every path yields a reference. It points
// into `settings` and lives no longer than that object.
const LaunchSettings::Upgrade& SettingsOf(BoardroomUpgrade upgrade, const GameSettings& settings) {
    switch (upgrade) {
        case BoardroomUpgrade::Managers:
            return settings.launch.managers;
        case BoardroomUpgrade::LiftStart:
            return settings.launch.liftStart;
        case BoardroomUpgrade::StartLines:
            return settings.launch.startLines;
        case BoardroomUpgrade::VideoBoosters:
            return settings.launch.videoBoosters;
        case BoardroomUpgrade::SpecialUnits:
            return settings.launch.specialUnits;
        case BoardroomUpgrade::TimeAway:
            break;
    }
    return settings.launch.timeAway;
}

int LevelOf(BoardroomUpgrade upgrade, const LaunchRecord& record, const GameSettings& settings) {
    // An imported record may hold more than these settings sell.
    return std::min(record.boardroom[static_cast<std::size_t>(upgrade)], SettingsOf(upgrade, settings).levels);
}

// The level that applies: none before a launch.
int AppliedLevel(BoardroomUpgrade upgrade, const LaunchRecord& record, const GameSettings& settings) {
    return record.launches > 0 ? LevelOf(upgrade, record, settings) : 0;
}

// With a prestigeCoef of 0.02, 100 investors give 1 + 100 x 0.02 = 3 times the income; none give
// 1.
LargeNumber FactorOf(const LargeNumber& investors, const GameSettings& settings) {
    return LargeNumber(1.0) + investors * settings.prestigeCoef;
}

}  // namespace

std::string_view BoardroomUpgradeKey(BoardroomUpgrade upgrade) {
    // Indexed by the enum's value, so the order here must follow BoardroomUpgrade. A key left out
    // would still compile and read as an empty string.
    static constexpr std::array<std::string_view, kBoardroomUpgrades.size()> kKeys{
        "managers", "liftStart", "startLines", "videoBoosters", "specialUnits", "timeAway"};
    return kKeys[static_cast<std::size_t>(upgrade)];
}

Boardroom::Boardroom(PlayerData& playerData, IMinerSystem& minerSystem, IDeliverySystem& delivery,
                     RocketLaunch& launches)
    : _playerData(playerData), _minerSystem(minerSystem), _delivery(delivery), _launches(launches) {}

// With a step of 0.05 at level 3, Managers gives 0.85, StartLines 0.15 and the others 1.15. Level
// 0 is neutral: 1 for a multiplier or the lift's level, 0 for lines.
double Boardroom::Effect(BoardroomUpgrade upgrade, const GameSettings& settings, int level) {
    const LaunchSettings::Upgrade& u = SettingsOf(upgrade, settings);
    if (upgrade == BoardroomUpgrade::Managers) return 1.0 - u.step * level;
    if (upgrade == BoardroomUpgrade::StartLines) return u.step * level;
    return 1.0 + u.step * level;
}

void Boardroom::Apply(std::vector<GameSettings>& settings, const LaunchRecord& record) {
    for (GameSettings& game : settings) Apply(game, record);
}

// Each scale is set afresh from the record, not multiplied onto its old value, so applying twice
// changes nothing.
void Boardroom::Apply(GameSettings& settings, const LaunchRecord& record) {
    const auto scale = [&](BoardroomUpgrade upgrade) {
        return Effect(upgrade, settings, AppliedLevel(upgrade, record, settings));
    };
    settings.managerPriceScale = scale(BoardroomUpgrade::Managers);
    settings.videoBoosterScale = scale(BoardroomUpgrade::VideoBoosters);
    settings.specialUnitScale = scale(BoardroomUpgrade::SpecialUnits);
    settings.awayEarningsScale = scale(BoardroomUpgrade::TimeAway);
}

int Boardroom::StartLines(const GameSettings& settings, const LaunchRecord& record) {
    const int level = AppliedLevel(BoardroomUpgrade::StartLines, record, settings);
    // Rounded, not cut, so a fractional step still gives whole lines: 0.5 x 3 levels = 1.5 becomes
    // 2.
    const auto lines = static_cast<int>(std::lround(Effect(BoardroomUpgrade::StartLines, settings, level)));
    return std::clamp(lines, 0, GameSettings::kLineCount);
}

int Boardroom::LiftStartLevel(const GameSettings& settings, const LaunchRecord& record) {
    const int level = AppliedLevel(BoardroomUpgrade::LiftStart, record, settings);
    int start = static_cast<int>(std::lround(Effect(BoardroomUpgrade::LiftStart, settings, level)));
    // Never past the lift's top level.
    const auto& milestones = settings.porterSettings.porterMilestones;
    // The last milestone is taken as the highest. A start of 31 with a last levelMax of 25 becomes
    // 25; the inner max keeps the cap from falling below level 1.
    if (!milestones.empty()) start = std::min(start, std::max(1, milestones.back().levelMax));
    return start;
}

BoardroomQuote Boardroom::Quote(BoardroomUpgrade upgrade) const {
    BoardroomQuote q;
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    if (settings == nullptr) return q;
    const LaunchRecord& record = _launches.Record();
    const LaunchSettings::Upgrade& u = SettingsOf(upgrade, *settings);
    q.level = LevelOf(upgrade, record, *settings);
    q.levels = u.levels;
    q.effect = Effect(upgrade, *settings, AppliedLevel(upgrade, record, *settings));
    // At the top level the min keeps the effect where it is instead of promising a level that
    // can't be bought.
    q.effectAfter = Effect(upgrade, *settings, std::min(q.level + 1, q.levels));
    const LargeNumber investors = _launches.Investors();
    // Grows with the levels already bought, then drops the fraction: 10 x 1.5^3 = 33.75 costs 33.
    const LargeNumber price(std::floor(u.firstPrice * std::pow(u.priceGrowth, q.level)));
    q.purchase = PurchaseQuote::Of(price, record.launches > 0 && q.level < q.levels, investors);
    q.factor = FactorOf(investors, *settings);
    // The price is subtracted only when it can be paid; otherwise both factors are the same.
    q.factorAfter = q.purchase.affordable ? FactorOf(investors - price, *settings) : q.factor;
    return q;
}

PurchaseResult Boardroom::Buy(BoardroomUpgrade upgrade) {
    const BoardroomQuote q = Quote(upgrade);
    if (!q.purchase.available) return PurchaseResult::NotAvailable;
    if (!q.purchase.affordable) return PurchaseResult::NotAffordable;
    GameState& state = *_playerData.GetCurrentState();
    const LargeNumber left = _launches.Investors() - q.purchase.price;
    // Every line carries the investors, a running one in its generator too.
    for (auto& line : *state.catwalkStates) {
        if (!line) continue;
        line->prestige = left;
        if (MinerGenerator* generator = _minerSystem.FindGenerator(line->id)) generator->SetPrestige(left);
    }
    // Must come before Apply, StartLines and LiftStartLevel below, which read the new level from
    // the record.
    _launches.RaiseBoardroom(static_cast<std::size_t>(upgrade));
    // The scales act from the purchase on, and so do the head starts: the
    // run just begun gets them too.
    const GameSettings& settings = *_playerData.GetCurrentGameSettings();
    Apply(*_playerData.GetCurrentGameSettings(), _launches.Record());
    if (upgrade == BoardroomUpgrade::StartLines) {
        const int lines = StartLines(settings, _launches.Record());
        for (int id = 0; id < lines; ++id) {
            MinerGenerator* line = _minerSystem.FindGenerator(id);
            // Lines the run already owns are left as they are, so only missing ones are added.
            if (line == nullptr || line->IsOwned().Value()) continue;
            line->Own();
            // Ids count from 0, so 1 is the second line; Launch sets the same flag when a run
            // starts with two or more.
            if (id == 1) state.secondLineUnlocked = 1;
        }
    } else if (upgrade == BoardroomUpgrade::LiftStart) {
        const int level = LiftStartLevel(settings, _launches.Record());
        const Porter* lift = _delivery.GetMainPorter();
        // The lift climbs one level per call. `last` ends the loop when a call leaves the level
        // unchanged, which would otherwise repeat forever.
        for (int last = 0; lift != nullptr && lift->State().porterLevel < level && lift->State().porterLevel > last;) {
            last = lift->State().porterLevel;
            _delivery.UpgradeMainPorterToNextLevel();
        }
    }
    // Queued after the record, on the same worker.
    _playerData.SaveCurrentData();
    return PurchaseResult::Bought;
}

}  // namespace rf
