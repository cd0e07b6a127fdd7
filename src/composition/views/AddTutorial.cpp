#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's guided first minutes.
void AddTutorial(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
