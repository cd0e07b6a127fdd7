#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's views of the quest panel.
void AddQuestViews(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
