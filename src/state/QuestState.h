#pragma once

#include <cstdint>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/QuestType.h"

namespace rf {

// The persisted record of the current quest. Quests 1 to 12 count ints;
// the rocket quests count LargeNumbers (isLnTarget).
class QuestState {
public:
    int32_t targetAmount = 0;
    int32_t currentAmount = 0;
    bool isLnTarget = false;
    LargeNumber lnTargetAmount;
    LargeNumber lnCurrentAmount;
    QuestType questType = QuestType::undefined;
    ReactiveProperty<int32_t> currentAmountR{0};

    // The quest after this one, or undefined after the last (or an unknown) one.
    QuestType GetNextQuestType() const;
    // Stores val and announces it, also when it repeats.
    void SetCurrentAmount(int32_t val);
};

}  // namespace rf
