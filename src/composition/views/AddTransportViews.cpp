#include "composition/MainSceneViews.h"

namespace rf {

// The main scene's views of the lift, the warehouse and the delivery men.
void AddTransportViews(MainSceneContext& /*context*/, MainSceneViewList& /*views*/) {}

}  // namespace rf
