#include "composition/MainSceneBuilders.h"
#include "world/lines/LineViews.h"

namespace rf {

// The main scene's views of lines, unlock signs, manager spots and special units.
void AddLineViews(MainSceneContext& context, const LinesSim& sim, MainSceneViewList& views) {
    views.push_back(std::make_unique<LineViews>(
        LineViews::Parts{sim.data, sim.shop, sim.lines, sim.shownLines, sim.specialRolls, sim.tapLine, context.scene,
                         context.art, context.opener, context.effects, context.drag, &sim.cashRate}));
}

}  // namespace rf
