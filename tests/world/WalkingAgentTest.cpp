/*
 * Walks an agent inside a rectangular yard at sixty frames a second and checks its path, its speed
 * and its callbacks. Warp places the agent, Enable gives it the area and lets it accept
 * destinations, SetDestination stores a target with an optional callback, and Update moves it
 * until it arrives, clears the target and calls back. Disable and Stop end a walk without the
 * callback. The tests step Update in a loop and look at the agent between frames. The last one
 * also counts heap allocations through global counters, which it switches on and off itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/agents/WalkingAgent.h"

#include "common/AllocationCounter.h"

namespace rf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// A yard like the rocket's: 16 wide, 4 deep.
constexpr WalkableArea kYard{-8.0f, -2.0f, 8.0f, 2.0f};

class WalkingAgentTest : public ::testing::Test {
protected:
    // The depth of 0.5 is deliberately not zero, so a test can tell that walking leaves it alone.
    void SetUp() override {
        agent.Warp({0.0f, 0.0f, 0.5f});
        agent.Enable(kYard);
    }

    // Frames until the agent stands or `seconds` have passed; returns the
    // seconds it took.
    double WalkUntilStill(double seconds = 60.0) {
        double t = 0.0;
        // A callback that sets a new destination during Update keeps HasDestination true, so the
        // loop runs on through a chain of stops. The time limit ends it if the agent never
        // arrives.
        while (agent.HasDestination() && t < seconds) {
            agent.Update(kDt);
            t += kDt;
        }
        return t;
    }

    WalkingAgent agent;
    int arrivals = 0;
};

TEST_F(WalkingAgentTest, ReachesItsDestinationAndCallsBackOnce) {
    // The target's depth of 9 is ignored; the agent keeps its own 0.5.
    ASSERT_TRUE(agent.SetDestination({3.0f, 1.5f, 9.0f}, [this] { ++arrivals; }));
    WalkUntilStill();
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(agent.Position().x, 3.0f);
    EXPECT_FLOAT_EQ(agent.Position().y, 1.5f);
    EXPECT_FLOAT_EQ(agent.Position().z, 0.5f) << "depth rides along";
    // Two more seconds of frames show that the callback is not repeated after arrival.
    for (int i = 0; i < 120; ++i) agent.Update(kDt);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(agent.MovingDirection().IsZero());
    EXPECT_FLOAT_EQ(agent.CurrentSpeed(), 0.0f);
}

// The distance is walked along x from -7, so it may be at most 15 before the target is pulled back
// to the yard's edge at 8.
struct MotionCase {
    const char* name;
    float speed;
    float acceleration;
    float distance;
};

// GoogleTest finds this by argument type and uses it to describe a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name << ": speed " << c.speed << ", acceleration " << c.acceleration << ", distance " << c.distance;
}

class WalkingAgentMotionTest : public WalkingAgentTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(WalkingAgentMotionTest, KeepsToItsTopSpeedAndAcceleration) {
    const MotionCase c = GetParam();
    agent.Warp({-7.0f, 0.0f, 0.0f});
    agent.SetSpeed(c.speed);
    agent.SetAcceleration(c.acceleration);
    ASSERT_TRUE(agent.SetDestination({-7.0f + c.distance, 0.0f, 0.0f}, [this] { ++arrivals; }));

    float previousSpeed = 0.0f;
    float topSpeed = 0.0f;
    double t = 0.0;
    while (agent.HasDestination() && t < 60.0) {
        agent.Update(kDt);
        t += kDt;
        const float speed = agent.CurrentSpeed();
        ASSERT_LE(speed, c.speed * 1.0001f) << "at " << t << " s";
        // The arrival frame is judged apart, because there the agent lands on the target and its
        // speed drops to zero in one step.
        if (agent.HasDestination()) {
            ASSERT_LE(std::fabs(speed - previousSpeed), c.acceleration * kDt * 1.001f + 1e-5f) << "at " << t << " s";
        } else {
            // It lands nearly at rest: at most two frames of braking left.
            EXPECT_LE(previousSpeed, 2.0f * c.acceleration * kDt * 1.01f);
        }
        // Straight on: never off the line, never back.
        ASSERT_FLOAT_EQ(agent.Position().y, 0.0f);
        if (agent.HasDestination()) {
            ASSERT_GT(agent.MovingDirection().x, 0.999f);
        }
        topSpeed = std::max(topSpeed, speed);
        previousSpeed = speed;
    }
    ASSERT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(agent.Position().x, -7.0f + c.distance);

    // Speeding up and braking at the given rate: the time of the ideal
    // trapezoid (or triangle, when the top speed is never reached).
    const double rampDistance = static_cast<double>(c.speed) * c.speed / c.acceleration;
    // The ramp distance v*v/a covers speeding up and braking together. For "walk" it is 2.25 / 2 =
    // 1.125, less than 10, so the ideal is 10/1.5 + 1.5/2 = 7.42 s. For "neverAtTopSpeed" it is
    // 16, more than 4, so the ideal is 2 * sqrt(4/1) = 4 s with a peak speed of 2.
    const double ideal = c.distance >= rampDistance ? c.distance / c.speed + c.speed / c.acceleration
                                                    : 2.0 * std::sqrt(c.distance / c.acceleration);
    // The walk goes in whole frames and lands with a little braking left, hence a tenth of the
    // time plus three frames.
    EXPECT_NEAR(t, ideal, 0.1 * ideal + 3 * kDt);
    // A distance barely longer than the ramps may miss the top speed by a frame's step, so the
    // check asks for a fifth more.
    if (c.distance >= rampDistance * 1.2) {
        EXPECT_GT(topSpeed, c.speed * 0.999f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkingAgentMotionTest,
                         ::testing::Values(MotionCase{"walk", 1.5f, 2.0f, 10.0f},  // a minion's walk
                                           MotionCase{"flee", 1.5f, 5.0f, 3.0f},
                                           MotionCase{"neverAtTopSpeed", 4.0f, 1.0f, 4.0f},
                                           MotionCase{"quickStart", 1.0f, 20.0f, 14.0f}),
                         [](const ::testing::TestParamInfo<MotionCase>& p) { return std::string(p.param.name); });

TEST_F(WalkingAgentTest, StaysInsideItsAreaAndStopsAtTheEdgeForATargetOutside) {
    // The target is clamped when it is set, not on the way: (20, -9) becomes (8, -2), and arriving
    // there counts as a normal arrival.
    agent.SetDestination({20.0f, -9.0f, 0.0f}, [this] { ++arrivals; });
    EXPECT_FLOAT_EQ(agent.Destination().x, 8.0f);
    EXPECT_FLOAT_EQ(agent.Destination().y, -2.0f);
    double t = 0.0;
    while (agent.HasDestination() && t < 60.0) {
        agent.Update(kDt);
        t += kDt;
        ASSERT_TRUE(kYard.Contains(agent.Position())) << agent.Position().x << ", " << agent.Position().y;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(agent.Position().x, 8.0f);
    EXPECT_FLOAT_EQ(agent.Position().y, -2.0f);
}

TEST_F(WalkingAgentTest, AnAgentPlacedOutsideStepsIntoTheAreaWhenEnabled) {
    WalkingAgent outside;
    outside.Warp({-12.0f, 5.0f, 0.0f});
    EXPECT_FALSE(outside.SetDestination({0.0f, 0.0f, 0.0f})) << "not walking yet";
    // Enabling clamps the position to the nearest point of the area, so (-12, 5) becomes (-8, 2).
    outside.Enable(kYard);
    EXPECT_FLOAT_EQ(outside.Position().x, -8.0f);
    EXPECT_FLOAT_EQ(outside.Position().y, 2.0f);
}

TEST_F(WalkingAgentTest, ATurnOnTheWayStaysInsideAndArrives) {
    // Heading right at full speed, then sent back left near the wall.
    agent.SetDestination({7.9f, 1.9f, 0.0f});
    for (int i = 0; i < 300; ++i) agent.Update(kDt);
    // The first target lies 0.1 from two walls, so if the turn carried the agent on too far, the
    // check in the loop below would catch it.
    agent.SetDestination({-3.0f, -1.0f, 0.0f}, [this] { ++arrivals; });
    while (agent.HasDestination()) {
        agent.Update(kDt);
        ASSERT_TRUE(kYard.Contains(agent.Position()));
    }
    EXPECT_EQ(arrivals, 1);
}

TEST_F(WalkingAgentTest, MovingDirectionFollowsTheWalk) {
    agent.SetDestination({5.0f, 0.0f, 0.0f});
    for (int i = 0; i < 30; ++i) agent.Update(kDt);
    EXPECT_GT(agent.MovingDirection().x, 0.99f);
    EXPECT_NEAR(agent.MovingDirection().Length(), 1.0f, 1e-5f);

    // The direction follows the velocity, not the target: it still points right one frame after
    // the order to go left.
    agent.SetDestination({-5.0f, 0.0f, 0.0f});
    // Braking first, still moving right.
    agent.Update(kDt);
    EXPECT_GT(agent.MovingDirection().x, 0.0f);
    for (int i = 0; i < 120; ++i) agent.Update(kDt);
    EXPECT_LT(agent.MovingDirection().x, -0.99f);

    agent.Stop();
    EXPECT_TRUE(agent.MovingDirection().IsZero());
}

TEST_F(WalkingAgentTest, ANewDestinationDropsTheOldCallbackAndACallbackMaySendItOn) {
    int first = 0;
    // Replaced below while its walk is under way, so this callback must not run.
    agent.SetDestination({2.0f, 0.0f, 0.0f}, [&first] { ++first; });
    agent.Update(kDt);
    std::vector<float> stops;
    // Three stops in a row, each arrival choosing the next, as a wanderer does.
    std::function<void()> next = [&] {
        stops.push_back(agent.Position().x);
        // The new destination is set from inside the arrival, so the agent must be done with the
        // old one before it calls back, or the new one would be lost. The stops are 1, 0 and -1.
        // The lambda refers to next itself, which therefore has to outlive the walk.
        if (stops.size() < 3) agent.SetDestination({agent.Position().x - 1.0f, 0.0f, 0.0f}, next);
    };
    agent.SetDestination({1.0f, 0.0f, 0.0f}, next);
    WalkUntilStill();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(stops, (std::vector<float>{1.0f, 0.0f, -1.0f}));
}

TEST_F(WalkingAgentTest, DisabledOrStoppedItStandsAndNeverCallsBack) {
    agent.SetDestination({4.0f, 0.0f, 0.0f}, [this] { ++arrivals; });
    agent.Update(kDt);
    agent.Disable();
    const Vec3f at = agent.Position();
    for (int i = 0; i < 600; ++i) agent.Update(kDt);
    EXPECT_EQ(agent.Position(), at);
    EXPECT_FALSE(agent.SetDestination({4.0f, 0.0f, 0.0f}));

    agent.Enable(kYard);
    // A new order is needed because the one before Disable is gone. The count at the end covers
    // both walks: neither may call back.
    agent.SetDestination({4.0f, 0.0f, 0.0f}, [this] { ++arrivals; });
    agent.Update(kDt);
    agent.Stop();
    for (int i = 0; i < 600; ++i) agent.Update(kDt);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(agent.HasDestination());
}

TEST_F(WalkingAgentTest, BadSettingsAreRefusedByName) {
    // Gives the text of the refusal, or "accepted" when nothing was thrown. That word contains
    // none of the names searched for below, so an accepted value fails the test.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_NE(message([&] { agent.SetSpeed(0.0f); }).find("speed"), std::string::npos);
    EXPECT_NE(message([&] { agent.SetAcceleration(-1.0f); }).find("acceleration"), std::string::npos);
    // NaN makes an ordered comparison false, so a plain "not above zero" test written as value <=
    // 0 would let it through.
    EXPECT_NE(message([&] { agent.SetAcceleration(NAN); }).find("acceleration"), std::string::npos);
    EXPECT_NE(message([&] { agent.SetStoppingDistance(-0.1f); }).find("stopping"), std::string::npos);
    // The minimum x of 1 lies above the maximum x of 0.
    EXPECT_NE(message([&] { agent.Enable({1.0f, 0.0f, 0.0f, 1.0f}); }).find("minimum"), std::string::npos);
    // A refused value must leave the setting as it was.
    EXPECT_EQ(agent.Speed(), WalkingAgent::kDefaultSpeed);
    EXPECT_EQ(agent.Acceleration(), WalkingAgent::kDefaultAcceleration);
}

TEST_F(WalkingAgentTest, FramesAllocateNothingEvenWhenTheDestinationIsRenewedEachFrame) {
    using rf::test::gAllocations;
    using rf::test::gCounting;
    gAllocations = 0;
    gCounting = true;
    // Through a volatile, so the compiler cannot drop the allocation.
    int* volatile probe = new int(1);
    delete probe;
    gCounting = false;
    // Proves that the counter is wired in; otherwise a count of zero further down would mean
    // nothing.
    ASSERT_EQ(gAllocations.load(), 1) << "the counter counts in this binary";

    agent.Update(kDt);
    gAllocations = 0;
    gCounting = true;
    // As a leaving minion does: the same exit asked for every frame.
    for (int i = 0; i < 600 && arrivals == 0; ++i) {
        // The callback captures a single pointer. A larger capture could need heap storage and
        // would show up in the count.
        agent.SetDestination({6.0f, 0.0f, 0.0f}, [this] { ++arrivals; });
        agent.Update(kDt);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // Arriving within the 600 frames also shows that renewing the target every frame does not keep
    // the agent from getting there.
    EXPECT_EQ(arrivals, 1);
}

}  // namespace
}  // namespace rf
