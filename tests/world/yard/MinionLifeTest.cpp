#include <gtest/gtest.h>

#include <random>

#include "common/TestNames.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pool.h"
#include "engine/scene/SpineAnimation.h"
#include "world/WorldLayout.h"
#include "world/yard/MinionPresenter.h"

namespace rf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One minion of a pool of one on an open yard, at (0, 3) with its stage
// spot at (-5, 3).
struct OneMinion : ::testing::Test {
    Node root{"Minions"};
    std::mt19937 random{3};
    Pool<MinionPresenter> pool{root, 1, [this](Node& parent) -> MinionPresenter& {
                                   Node& node = parent.CreateChild("Minion");
                                   auto& anim = node.AddComponent<SpineAnimation>("minion");
                                   for (const char* name : {"skin1_walk", "skin1_work", "skin2_walk", "skin2_work",
                                                            "skin3_walk", "skin3_work"})
                                       anim.DefineAnimation(name, 0.5f);
                                   return node.AddComponent<MinionPresenter>(anim, random);
                               }};
    WalkableArea map{-6.6f, 2.0f, 6.6f, 4.0f};

    MinionPresenter& Spawn(Vec3f at = {0.0f, 3.0f, 0.0f}) {
        MinionPresenter& m = pool.Spawn();
        m.Warp(at);
        m.StartWorkingCycle(map, {-5.0f, 3.0f, 0.0f});
        return m;
    }
    // Frames until `done` holds or `seconds` have passed; false on timeout.
    template <class F>
    bool RunUntil(MinionPresenter& m, F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            m.Tick(kFrame);
        }
        return done();
    }
};

struct FleeCase {
    float tapDx;  // tap x relative to the minion
    bool flees;
    float targetDx;  // where it runs, relative to where it stood
};

class MinionFlee : public OneMinion, public ::testing::WithParamInterface<FleeCase> {};

TEST_P(MinionFlee, RunsThreeUnitsPastTheTapOrIgnoresAFarOne) {
    MinionPresenter& m = Spawn();
    m.Tick(kFrame);
    const Vec3f at = m.Position();
    const FleeCase& c = GetParam();
    EXPECT_EQ(m.Flee({at.x + c.tapDx, at.y, 0.0f}), c.flees);
    m.Tick(kFrame);
    EXPECT_EQ(m.IsFleeing(), c.flees);
    if (c.flees) {
        EXPECT_EQ(m.CurrentPhase(), MinionPresenter::Phase::Fleeing);
        EXPECT_NEAR(m.Agent().Destination().x, at.x + c.targetDx, 1e-3f);
        EXPECT_FLOAT_EQ(m.Agent().Acceleration(), MinionPresenter::kFleeAcceleration);
        EXPECT_EQ(m.PointsChanged(), 1);
        // Once there it calms down and walks on to a new spot.
        ASSERT_TRUE(RunUntil(
            m, [&] { return !m.IsFleeing(); }, 10.0f));
        EXPECT_FLOAT_EQ(m.Agent().Acceleration(), MinionPresenter::kWalkAcceleration);
        EXPECT_EQ(m.CurrentPhase(), MinionPresenter::Phase::Walking);
    } else {
        EXPECT_EQ(m.CurrentPhase(), MinionPresenter::Phase::Walking);
        EXPECT_EQ(m.PointsChanged(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, MinionFlee,
                         ::testing::Values(FleeCase{-1.5f, true, 1.5f},   // tap on the left: run right
                                           FleeCase{1.0f, true, -2.0f},   // tap on the right: run left
                                           FleeCase{-2.5f, false, 0.0f},  // too far
                                           FleeCase{2.0f, false, 0.0f}),
                         [](const auto& p) {
                             return "TapAt" + testing::NumberName(p.param.tapDx);
                         });  // the radius is exclusive

TEST_F(OneMinion, WorksAtMostThreeStopsThenWalksOffTheNearSideAndReturnsToThePool) {
    MinionPresenter& m = Spawn();
    int stopsWorked = 0;
    bool wasWorking = false;
    bool left = false;
    for (float t = 0; t < 120.0f && !left; t += kFrame) {
        const bool working = m.CurrentPhase() == MinionPresenter::Phase::Working;
        if (working && !wasWorking) {
            ++stopsWorked;
            EXPECT_TRUE(m.Animation().ends_with("_work"));
            // Work spots lie on the stage's row, right of its spot.
            EXPECT_NEAR(m.Position().y, 3.0f, 1e-3f);
            EXPECT_GE(m.Position().x, -5.0f - 1e-3f);
            EXPECT_LE(m.Position().x, -5.0f + MinionPresenter::kWanderWidth + 1e-3f);
        }
        wasWorking = working;
        if (m.CurrentPhase() == MinionPresenter::Phase::Leaving) {
            // It heads for the side it stands on.
            const float side = m.Position().x > 0.0f ? YardLayout::kExitX : -YardLayout::kExitX;
            EXPECT_FLOAT_EQ(m.Agent().Destination().x, side);
        }
        left = !m.Tick(kFrame);
    }
    ASSERT_TRUE(left) << "still in the yard after two minutes";
    EXPECT_EQ(stopsWorked, MinionPresenter::kStopsBeforeLeaving - 1);
    EXPECT_EQ(m.CurrentPhase(), MinionPresenter::Phase::Pooled);
    EXPECT_EQ(pool.CountIdle(), 1u);
    EXPECT_FALSE(m.GetNode().ActiveSelf());
    EXPECT_NEAR(std::abs(m.Position().x), YardLayout::kExitX, 1e-3f);
}

TEST_F(OneMinion, FleeingCountsAsAStopSoItLeavesSooner) {
    MinionPresenter& m = Spawn();
    // Two flees and the walks after them.
    for (int i = 0; i < 2; ++i) {
        m.Tick(kFrame);
        ASSERT_TRUE(m.Flee({m.Position().x - 0.5f, m.Position().y, 0.0f}));
        m.Tick(kFrame);
        ASSERT_TRUE(RunUntil(
            m, [&] { return !m.IsFleeing(); }, 10.0f));
    }
    EXPECT_EQ(m.PointsChanged(), 2);
    // Stops three and four: one more work, then it leaves.
    ASSERT_TRUE(RunUntil(
        m, [&] { return m.CurrentPhase() == MinionPresenter::Phase::Leaving; }, 60.0f));
    EXPECT_EQ(m.PointsChanged(), MinionPresenter::kStopsBeforeLeaving);
    // A leaving minion no longer scares.
    EXPECT_FALSE(m.Flee(m.Position()));
}

TEST_F(OneMinion, AReusedMinionStartsWithACleanSlate) {
    MinionPresenter& m = Spawn();
    m.Tick(kFrame);
    ASSERT_TRUE(m.Flee(m.Position()));  // requested, not yet acted on
    pool.Despawn(m);
    MinionPresenter& again = Spawn();
    ASSERT_EQ(&again, &m);
    again.Tick(kFrame);
    EXPECT_FALSE(again.IsFleeing());
    EXPECT_EQ(again.PointsChanged(), 0);
    EXPECT_GE(again.SkinIndex(), 1);
    EXPECT_LE(again.SkinIndex(), MinionPresenter::kSkinCount);
}

TEST_F(OneMinion, FacesTheWayItWalks) {
    MinionPresenter& m = Spawn({-5.5f, 3.0f, 0.0f});
    // Its first spot lies right of it.
    for (int i = 0; i < 30; ++i) m.Tick(kFrame);
    ASSERT_GT(m.Agent().Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(m.GetNode().LocalScale().x, 1.0f);
    ASSERT_TRUE(m.Flee({m.Position().x + 0.5f, m.Position().y, 0.0f}));
    for (int i = 0; i < 30; ++i) m.Tick(kFrame);
    ASSERT_LT(m.Agent().Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(m.GetNode().LocalScale().x, -1.0f);
}

}  // namespace
}  // namespace rf
