#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/CatwalkState.h"
#include "state/DeliveryState.h"
#include "state/FiniteBooster.h"
#include "state/MoneyInterfaces.h"
#include "state/PorterState.h"
#include "state/QuestState.h"
#include "state/SpecialRoll.h"
#include "state/SpecialRollEffect.h"

namespace rf {

// One game: the player's cash and every persisted record. Field names are
// the save file's. The records a loaded file may lack (lift, lines, delivery
// men, warehouse, quest) can be absent until validation completes them.
// Records sit behind pointers so that the line generators and carriers that
// keep their addresses are not invalidated when a list grows.
class GameState final : public MoneyReceiver, public MoneySource {
public:
    using CatwalkList = std::vector<std::unique_ptr<CatwalkState>>;
    using PorterList = std::vector<std::unique_ptr<PorterState>>;

    // The player's cash and rocket progress are held at or below
    // 999.999... x 1000^kMaxMagnitude: far past anything the economy
    // reaches, and a bound the loader can check.
    static constexpr int32_t kMaxMagnitude = 10000;

    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
    GameState(GameState&&) = default;
    GameState& operator=(GameState&&) = default;

    // Persisted.
    std::string gameKey;
    LNReactiveProperty playerMoney;
    LNReactiveProperty buildRocketProgress;
    std::unique_ptr<PorterState> porterState;
    std::optional<CatwalkList> catwalkStates;
    std::optional<PorterList> deliveryManStates;
    std::unique_ptr<rf::DeliveryState> DeliveryState;
    int32_t file_updated_time = 0;
    std::vector<std::unique_ptr<FiniteBooster>> finiteBoosters;
    LargeNumber zeroLN;
    std::unique_ptr<QuestState> questState;

    // Not persisted: start at their defaults after every load.
    ReactiveProperty<int64_t> adsBoosterTimeLeft{0};
    std::unique_ptr<rf::SpecialRoll> SpecialRoll;
    std::unique_ptr<rf::SpecialRollEffect> SpecialRollEffect;
    int32_t adsCounter = 0;
    int32_t firstLineRollCounter = 0;
    int32_t firstElevatorDelivered = 0;
    int32_t firstCuriersRollDelivered = 0;
    int32_t firstLineUpgraded = 0;
    int32_t secondCuriersRollDelivered = 0;
    int32_t shopManagerHired = 0;
    int32_t liftManagerHired = 0;
    int32_t lineManagerHired = 0;
    int32_t secondLineUnlocked = 0;
    bool removeSpecialRollByClick = false;

    // Persisted.
    int32_t lineUpgradeCounter = 0;
    int32_t liftUpgradeCounter = 0;
    int32_t shopUpgradeCounter = 0;
    int32_t rocketStageCount = 0;

    // Cash + amount; also counts toward the rocket once the quests reach it.
    void IncrementMoney(const LargeNumber& amount) override;
    void DecrementAmount(const LargeNumber& amount) override;
    void DecrementAmountTimes(const LargeNumber& amount, int64_t times) override;
    // The player's cash is never cleared by a carrier.
    void ClearMoney() override {}
    const LargeNumber& Money() const override { return playerMoney.Value(); }
    bool IsAvailable() const override { return true; }

    // Adds amount to buildRocketProgress while a rocket stage quest runs.
    void CheckToIncrementBuildRocketProgress(const LargeNumber& amount);

    // Takes the booster out of finiteBoosters and hands it back (null when it
    // was not there), so a caller still inside one of its callbacks decides
    // when it is destroyed.
    std::unique_ptr<FiniteBooster> RemoveBooster(const FiniteBooster& booster);

    void AdsBoosterStopped(int64_t l);

    // Appends a delivery man that copies the last one's level and manager,
    // with the next id. Throws std::logic_error when there is no delivery man
    // to copy (a validated state always has one).
    PorterState& CreateNewDeliveryManState();

    // Drops the lift and quest records and the lists of lines and delivery men.
    void Dispose();
};

}  // namespace rf
