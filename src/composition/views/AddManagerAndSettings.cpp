#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's manager popup and settings screen.
void AddManagerAndSettings(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
