/*
 * Runs a real game session in a temporary directory and lays the warehouse, lift and delivery men
 * views over it. Each frame steps the simulation first, then the three views, then the scene, so
 * the views show the state of that same frame. What the views report back (popups asked for,
 * manager offers, unloads) lands in counters and a list that tests read. Tests change the state
 * directly and then run a frame to let the views catch up.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/RecordingEffects.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/extras/GameExtras.h"
#include "engine/Log.h"
#include "engine/TestTempDir.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Scene.h"
#include "production/MinerSystem.h"
#include "screens/IEffectPlayer.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/delivery/DeliveryManPool.h"
#include "world/lift/PorterPresenter.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf::test {

// The simulation without a window and the transport's views over it in a
// scene of their own, driven frame by frame as the main scene drives them.
class TransportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalConstant::ResetForTests();
        // Swallows the log output of the session.
        Log::SetSink([](LogLevel, std::string_view) {});
        GameSessionOptions o;
        o.dataDir = dir.Path();
        o.startUnixTime = 1'700'000'000;
        game = std::make_unique<GameSession>(o);
        scene.SetScreenSize(450, 975);
        scene.Camera().SetOrthographicSize(12.0f);
        DeliveryPresenter::Actions actions{[this] { ++elevatorOpened; }, [this] { ++shopOpened; },
                                           [this](const ManagerInfo& info) { offers.push_back(info); }};
        warehouse = std::make_unique<DeliveryPresenter>(scene.World(), game->Data(), game->Delivery(), game->Shop(),
                                                        effects, actions);
        warehouse->SetCashRate(&game->Extras().Rate());
        lift = std::make_unique<PorterPresenter>(scene.World(), game->Delivery(), game->Lines(), effects);
        men = std::make_unique<DeliveryManPool>(scene.World(), game->Delivery(), effects);
        men->onUnload = [this] { ++unloads; };
        // Tests start with views that have already been updated once.
        Frame();
    }
    void TearDown() override {
        // The views were built on references into the game, so they go before it.
        men.reset();
        lift.reset();
        warehouse.reset();
        game.reset();
        GlobalConstant::ResetForTests();
    }

    void Frame() {
        game->Frame();
        // Without the views only the simulation steps. One check covers all three, since SetUp
        // builds them together before its first frame.
        if (!warehouse) return;
        warehouse->Update(GameSession::kFrameSeconds, scene.Camera());
        lift->Update(GameSession::kFrameSeconds, scene.Camera());
        men->Update(GameSession::kFrameSeconds, scene.Camera());
        scene.Update(GameSession::kFrameSeconds);
    }
    // Frames until `done` holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // Counts 60 frames to a second, so 30.0 allows 1800 frames. `done` is asked before every
        // frame and once after the last, which lets tests gather observations in it.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Line 0 bought, with `stock` waiting for the lift.
    void FirstLineHolds(double stock) {
        MinerGenerator& line = *game->Lines().FindGenerator(0);
        // Buying only when needed lets a test call this again. A failed assert leaves this helper,
        // not the test that called it.
        if (!line.IsOwned().Value()) {
            ASSERT_EQ(game->Shop().UnlockLine(line), PurchaseResult::Bought);
        }
        (*game->State().catwalkStates)[0]->IncrementMoney(LargeNumber(stock));
        Frame();
    }
    void SetCash(double cash) {
        // Runs no frame, so the views show the new cash only after the next one.
        GameState& state = game->State();
        state.playerMoney.SetValue(LargeNumber(cash));
    }

    Porter& Lift() { return *game->Delivery().GetMainPorter(); }
    Porter& Man(std::size_t i = 0) { return *game->Delivery().DeliveryManPorters().at(i); }

    rf::testing::TestTempDir dir;
    std::unique_ptr<GameSession> game;
    Scene scene;
    RecordingEffects effects;
    std::unique_ptr<DeliveryPresenter> warehouse;
    std::unique_ptr<PorterPresenter> lift;
    std::unique_ptr<DeliveryManPool> men;
    int elevatorOpened = 0;
    int shopOpened = 0;
    int unloads = 0;
    std::vector<ManagerInfo> offers;
};

}  // namespace rf::test
