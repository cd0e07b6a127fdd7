#include "composition/MainSceneViews.h"
#include "composition/WorldFrameView.h"
#include "world/lines/LineViews.h"

namespace rf {

// The main scene's views of lines, unlock signs, manager spots and special units.
void AddLineViews(MainSceneContext& context, MainSceneViewList& views) {
    context.frame.Hide(WorldFrameView::Part::Lines);
    context.frame.Hide(WorldFrameView::Part::Underground);
    views.push_back(std::make_unique<LineViews>(context));
}

}  // namespace rf
