#include "composition/MainSceneViews.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/extras/GameExtras.h"
#include "world/lines/LineViews.h"

namespace rf {

// The main scene's views of lines, unlock signs, manager spots and special units.
void AddLineViews(MainSceneContext& context, MainSceneViewList& views) {
    GameSession& game = context.game;
    views.push_back(std::make_unique<LineViews>(LineViews::Parts{
        game.Data(), game.Shop(), game.Lines(), game.CatwalkViews(), game.Controller().GetSpecialRolls(),
        [&game](int id) { return game.TapLine(id); }, context.scene, context.art, context.opener, context.effects,
        context.drag, &game.Extras().Rate()}));
}

}  // namespace rf
