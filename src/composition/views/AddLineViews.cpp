#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's views of lines, unlock signs, manager spots and special units.
void AddLineViews(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
