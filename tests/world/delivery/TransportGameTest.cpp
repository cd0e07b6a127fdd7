#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <algorithm>
#include <cmath>

#include "TransportFixture.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/MallocCounter.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/Text.h"
#include "platform/PlayedGame.h"
#include "production/MinerSystem.h"
#include "state/CatwalkState.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/art/ManagerArt.h"
#include "world/art/TransportArt.h"

namespace rf {
namespace {

using test::CountingRenderer;

// The played game with line 0 bought and holding stock for the lift.
struct TransportGame : ::testing::Test {
    test::PlayedGame played;

    GameSession& Sim() { return played.root.Simulation(); }
    Node& Find(const char* path) {
        Node* node = played.Main().GetScene().Find(path);
        if (node == nullptr) throw std::runtime_error(std::string("no node ") + path);
        return *node;
    }
    std::string TextOf(const char* path) { return Find(path).GetComponent<Text>()->DisplayText(); }
    Vec2 PixelOf(Node& node) {
        const Vec3 at = node.WorldPosition();
        return played.Camera().WorldToScreen({at.x, at.y});
    }
    void StockOnFirstLine(double amount) {
        MinerGenerator& line = *Sim().Lines().FindGenerator(0);
        if (!line.IsOwned().Value()) {
            ASSERT_EQ(Sim().Shop().UnlockLine(line), PurchaseResult::Bought);
        }
        (*Sim().State().catwalkStates)[0]->IncrementMoney(LargeNumber(amount));
        played.Idle(2);
    }
    bool IdleUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            played.Idle(1);
        }
        return done();
    }
};

// A tap on the drawn lift sends it down the shaft (it stands on x 4.428 and
// moves along it) and its load arrives in the warehouse, whose stock text
// shows it; a tap on the delivery man then brings it to the cash.
TEST_F(TransportGame, TapsCarryALinesStockThroughTheWarehouseToTheCash) {
    StockOnFirstLine(7.0);
    Node& lift = Find("World/Lift");
    EXPECT_FLOAT_EQ(lift.WorldPosition().x, 4.428f);
    const float top = lift.WorldPosition().y;
    EXPECT_NEAR(top, -0.388f, 1e-4f);
    played.TapPixel(PixelOf(lift));
    float lowest = top;
    ASSERT_TRUE(IdleUntil(
        [&] {
            lowest = std::min(lowest, lift.WorldPosition().y);
            EXPECT_FLOAT_EQ(lift.WorldPosition().x, 4.428f);
            return TextOf("World/Warehouse/MoneyPanel/Amount") == "7";
        },
        60 * 30));
    EXPECT_LT(lowest, top - 4.0f) << "the lift went down to line 0";
    EXPECT_EQ(Sim().State().DeliveryState->Money(), LargeNumber(7.0));

    const LargeNumber cash = Sim().State().Money();
    Node& men = Find("World/DeliveryMen");
    Node* spawned = nullptr;
    for (std::size_t i = 0; i < men.ChildCount() && spawned == nullptr; ++i)
        if (men.Child(i).ActiveSelf()) spawned = &men.Child(i);
    ASSERT_NE(spawned, nullptr) << "a view for the first delivery man";
    Node& man = *spawned;
    Vec2 body = PixelOf(man);
    body.y -= 15.0f;  // his feet stand on the node's origin
    EXPECT_EQ(played.Main().GetScene().HitTest(body), &man) << "the man is on top where he stands";
    played.TapPixel(body);
    ASSERT_TRUE(IdleUntil([&] { return Sim().State().Money() > cash; }, 60 * 30));
    EXPECT_GE(Sim().State().Money(), cash + LargeNumber(7.0));
    EXPECT_EQ(TextOf("World/Warehouse/MoneyPanel/Amount"), "0");
}

// Once warm, the transport's views (following both carriers at work, texts
// changing, bars filling, poses switching) and their drawing take nothing
// from the heap. The simulation's own frame is measured by its own tests.
using TransportViewsAllocation = test::TransportFixture;

TEST_F(TransportViewsAllocation, AWarmFrameOfTheViewsAndTheirDrawingAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    ArtRegistry art;
    TransportArt::Register(art);
    ManagerArt::Register(art);
    CountingRenderer counting;
    SceneRenderer renderer(counting, &art);
    FirstLineHolds(1.0e6);
    game->State().DeliveryState->IncrementMoney(LargeNumber(1.0e6));
    const auto views = [&] {
        warehouse->Update(GameSession::kFrameSeconds, scene.Camera());
        lift->Update(GameSession::kFrameSeconds, scene.Camera());
        men->Update(GameSession::kFrameSeconds, scene.Camera());
        scene.Update(GameSession::kFrameSeconds);
        renderer.Draw(scene);
    };
    // Warm: a full round of both carriers, drawn.
    game->TapLift();
    game->TapDeliveryMen();
    for (int i = 0; i < 600; ++i) {
        if (Lift().GetStateName() == StateNames::Idle) game->TapLift();
        if (Man().GetStateName() == StateNames::Idle) game->TapDeliveryMen();
        game->Frame();
        views();
    }
    game->TapLift();
    game->TapDeliveryMen();
    long allocations = 0;
    bool moved = false;
    for (int i = 0; i < 240; ++i) {
        if (Lift().GetStateName() == StateNames::Idle) game->TapLift();
        if (Man().GetStateName() == StateNames::Idle) game->TapDeliveryMen();
        game->Frame();
        allocations += test::MallocsDuring(views);
        moved = moved || Lift().GetStateName() == StateNames::Moving;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(counting.texts, 0);
    EXPECT_GT(counting.triangles, 1000u);
}

// The plates' time until a price out of reach is worked out again every
// second, its words changing, without the heap.
TEST_F(TransportViewsAllocation, ThePlatesTimeUntilAPriceAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    GameState& state = game->State();
    SetCash(0.0);
    const auto grow = [&] {
        state.playerMoney.SetValue(state.Money() + LargeNumber(0.01));
        game->Frame();
    };
    const auto views = [&] {
        warehouse->Update(GameSession::kFrameSeconds, scene.Camera());
        scene.Update(GameSession::kFrameSeconds);
    };
    for (int i = 0; i < 360; ++i) {
        grow();
        views();
    }
    ASSERT_FALSE(warehouse->LiftTimeUntilText().empty());
    const std::string first = warehouse->LiftTimeUntilText();
    long allocations = 0;
    for (int i = 0; i < 300; ++i) {
        grow();
        allocations += test::MallocsDuring(views);
    }
    EXPECT_NE(warehouse->LiftTimeUntilText(), first) << "the words changed meanwhile";
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace rf
