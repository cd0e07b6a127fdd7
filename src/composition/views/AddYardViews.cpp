#include <memory>

#include "composition/MainSceneBuilders.h"
#include "world/art/YardArt.h"
#include "world/yard/YardViews.h"

namespace rf {

namespace {

class YardGroup final : public MainSceneViews {
public:
    YardGroup(MainSceneContext& context, const YardSim& sim)
        : _yard(sim.data, sim.rocket, context.scene, context.effects, context.shake) {}
    void Update(float deltaSeconds) override { _yard.Update(deltaSeconds); }

private:
    YardViews _yard;
};

}  // namespace

// The main scene's views of the rocket yard, its minions and the builder.
void AddYardViews(MainSceneContext& context, const YardSim& sim, MainSceneViewList& views) {
    YardArt::Register(context.art);
    views.push_back(std::make_unique<YardGroup>(context, sim));
}

}  // namespace rf
