#include <memory>

#include "composition/MainSceneViews.h"
#include "control/GameSession.h"
#include "world/art/YardArt.h"
#include "world/yard/YardViews.h"

namespace rf {

namespace {

class YardGroup final : public MainSceneViews {
public:
    explicit YardGroup(MainSceneContext& context)
        : _yard(context.game.Data(), context.game.Rocket(), context.scene, context.effects, context.shake) {}
    void Update(float deltaSeconds) override { _yard.Update(deltaSeconds); }

private:
    YardViews _yard;
};

}  // namespace

// The main scene's views of the rocket yard, its minions and the builder.
void AddYardViews(MainSceneContext& context, MainSceneViewList& views) {
    YardArt::Register(context.art);
    views.push_back(std::make_unique<YardGroup>(context));
}

}  // namespace rf
