#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's views of the rocket yard, its minions and the builder.
void AddYardViews(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
