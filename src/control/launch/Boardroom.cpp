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

namespace rf {

namespace {

const LaunchSettings::Upgrade& SettingsOf(BoardroomUpgrade upgrade, const GameSettings& settings) {
    return upgrade == BoardroomUpgrade::Managers ? settings.launch.managers : settings.launch.liftStart;
}

int LevelOf(BoardroomUpgrade upgrade, const LaunchRecord& record, const GameSettings& settings) {
    // An imported record may hold more than these settings sell.
    return std::min(record.boardroom[static_cast<std::size_t>(upgrade)], SettingsOf(upgrade, settings).levels);
}

LargeNumber FactorOf(const LargeNumber& investors, const GameSettings& settings) {
    return LargeNumber(1.0) + investors * settings.prestigeCoef;
}

}  // namespace

Boardroom::Boardroom(PlayerData& playerData, IMinerSystem& minerSystem, RocketLaunch& launches)
    : _playerData(playerData), _minerSystem(minerSystem), _launches(launches) {}

double Boardroom::Effect(BoardroomUpgrade upgrade, const GameSettings& settings, int level) {
    const LaunchSettings::Upgrade& u = SettingsOf(upgrade, settings);
    if (upgrade == BoardroomUpgrade::Managers) return 1.0 - u.step * level;
    return 1.0 + u.step * level;
}

void Boardroom::Apply(std::vector<GameSettings>& settings, const LaunchRecord& record) {
    for (GameSettings& game : settings) {
        const int level = record.launches > 0 ? LevelOf(BoardroomUpgrade::Managers, record, game) : 0;
        game.managerPriceScale = Effect(BoardroomUpgrade::Managers, game, level);
    }
}

int Boardroom::LiftStartLevel(const GameSettings& settings, const LaunchRecord& record) {
    const int level = record.launches > 0 ? LevelOf(BoardroomUpgrade::LiftStart, record, settings) : 0;
    int start = static_cast<int>(std::lround(Effect(BoardroomUpgrade::LiftStart, settings, level)));
    // Never past the lift's top level.
    const auto& milestones = settings.porterSettings.porterMilestones;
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
    q.effect = Effect(upgrade, *settings, record.launches > 0 ? q.level : 0);
    q.effectAfter = Effect(upgrade, *settings, std::min(q.level + 1, q.levels));
    const LargeNumber investors = _launches.Investors();
    const LargeNumber price(std::floor(u.firstPrice * std::pow(u.priceGrowth, q.level)));
    q.purchase = PurchaseQuote::Of(price, record.launches > 0 && q.level < q.levels, investors);
    q.factor = FactorOf(investors, *settings);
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
    _launches.RaiseBoardroom(static_cast<std::size_t>(upgrade));
    if (upgrade == BoardroomUpgrade::Managers) {
        GameSettings& settings = *_playerData.GetCurrentGameSettings();
        settings.managerPriceScale = Effect(upgrade, settings, q.level + 1);
    }
    // Queued after the record, on the same worker.
    _playerData.SaveCurrentData();
    return PurchaseResult::Bought;
}

}  // namespace rf
