#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's views of the line, unlock, lift and warehouse popups.
void AddUpgradePopups(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
