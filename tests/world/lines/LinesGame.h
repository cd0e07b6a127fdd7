#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/SpecialRolls.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/LineViews.h"
#include "world/lines/ToiletRollPresenter.h"

namespace rf::test {

// The whole game in the main scene, with the line views found and a few
// purchases made through the shop.
struct LinesGame : ::testing::Test {
    GameSession& Sim() { return g.root.Simulation(); }
    GameState& State() { return Sim().State(); }
    SpecialRolls& Rolls() { return Sim().Controller().GetSpecialRolls(); }
    MinerGenerator& Line(int id) { return *Sim().Lines().GetGenerators()[static_cast<std::size_t>(id)]; }
    LineViews& Views() {
        for (const auto& v : g.Main().Views())
            if (auto* lines = dynamic_cast<LineViews*>(v.get())) return *lines;
        throw std::logic_error("no line views");
    }
    void Rich() { State().playerMoney.SetValue(LargeNumber(1.0, 5)); }
    // Buys lines 0..last (with the cash to do so) and lets a frame pass.
    void Own(int last) {
        Rich();
        for (int id = 0; id <= last; ++id) {
            if (!Line(id).IsOwned().Value()) {
                ASSERT_EQ(Sim().Shop().UnlockLine(Line(id)), PurchaseResult::Bought) << id;
            }
            g.Idle(1);
        }
    }
    // An offer of `type` made now (others drawn meanwhile are dropped
    // within the same frame, unseen by the views); null if none came.
    const SpecialRoll* OfferOf(SpecialRollType type) {
        const SpecialRoll* offer = nullptr;
        for (int i = 0; i < 60 && (offer == nullptr || offer->type != type); ++i) {
            if (Rolls().CarriedRoll() != nullptr) Rolls().OnSpecialRollFell();
            offer = Rolls().SetRandomSpecialRoll();
        }
        return offer != nullptr && offer->type == type ? offer : nullptr;
    }
    // The unit of line `id` that carries `offer`, or null.
    ToiletRollPresenter* Carrier(int id, const SpecialRoll* offer) {
        CatwalkPresenter* view = Views().Find(id);
        if (view == nullptr) return nullptr;
        for (std::size_t i = 0; i < view->QueueSize(); ++i)
            if (view->QueueAt(i).CarriedSpecialRoll() == offer) return &view->QueueAt(i);
        return nullptr;
    }

    PlayedGame g;
};

}  // namespace rf::test
