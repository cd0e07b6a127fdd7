#include "state/QuestState.h"

namespace rf {

namespace {
constexpr int64_t kLastQuestType = static_cast<int64_t>(QuestType::build_rocket_stage_5);
}

QuestType QuestState::GetNextQuestType() const {
    // Widened: a damaged save may hold any int here.
    const int64_t next = static_cast<int64_t>(questType) + 1;
    if (next >= 1 && next <= kLastQuestType) {
        return static_cast<QuestType>(next);
    }
    return QuestType::undefined;
}

void QuestState::SetCurrentAmount(int32_t val) {
    currentAmount = val;
    currentAmountR.SetValueAndForceNotify(val);
}

}  // namespace rf
