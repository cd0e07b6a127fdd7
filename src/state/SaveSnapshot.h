#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

class GameState;
class PorterState;

// The persisted fields of a GameState copied out flat, in the document's
// order: what the save's document is written from. Taking one again reuses
// the lists and texts of the last time, so once a game has saved it takes
// nothing from the heap; the document is then written from the copy on the
// saving worker while the game plays on.
//
// Records the game does not have are copied at their defaults and absent
// lists as empty ones, as the document writes them.
struct SaveSnapshot {
    struct Porter {
        LargeNumber porterMoney;
        int32_t porterLevel = 0;
        bool isDeliveryMan = false;
        float progressDistance = 0.0f;
        LargeNumber zeroLN;
        bool is_auto = false;
        float startTimeDelay = 0.0f;
        int32_t id = 0;
        float simulatedTime = 0.0f;
        LargeNumber offlineCapacitor;
    };
    struct Line {
        LargeNumber catwalkMoney;
        int32_t upgradeLevel = 0;
        int32_t levelCount = 0;
        int32_t started_at = 0;
        bool is_auto = false;
        int32_t id = 0;
        bool is_active = false;
        LargeNumber prestige;
        int32_t lastSaveTime = 0;
        LargeNumber zeroLN;
    };
    struct Booster {
        int32_t id = 0;
        float coof = 0.0f;
        int64_t startTime = 0;
        int64_t duration = 0;
        int32_t cost = 0;
        int32_t count = 0;
        std::string description;
        int64_t timeLeft = 0;
    };
    struct Quest {
        int32_t targetAmount = 0;
        int32_t currentAmount = 0;
        bool isLnTarget = false;
        LargeNumber lnTargetAmount;
        LargeNumber lnCurrentAmount;
        int32_t questType = 0;
    };

    std::string gameKey;
    LargeNumber playerMoney;
    LargeNumber buildRocketProgress;
    Porter porterState;
    std::vector<Line> catwalkStates;
    std::vector<Porter> deliveryManStates;
    LargeNumber warehousMoney;
    LargeNumber warehouseZeroLN;
    int32_t file_updated_time = 0;
    std::vector<Booster> finiteBoosters;
    LargeNumber zeroLN;
    Quest questState;
    int32_t lineUpgradeCounter = 0;
    int32_t liftUpgradeCounter = 0;
    int32_t shopUpgradeCounter = 0;
    int32_t rocketStageCount = 0;

    // Amounts that were not finite when taken; JSON cannot hold them, so the
    // document writes them as zero.
    int nonFiniteAmounts = 0;

    void Take(const GameState& state);
    static SaveSnapshot Of(const GameState& state);

private:
    void Copy(const PorterState& from, Porter& to);
    LargeNumber Amount(const LargeNumber& n);
};

}  // namespace rf
