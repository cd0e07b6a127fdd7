#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's views of the HUD, the manager, booster, welcome-back, info and settings popups.
void AddHudAndPopups(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
