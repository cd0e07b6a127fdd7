/*
 * Checks how FrameTime scales frame durations and derives a frame length, and that AppLifecycle
 * passes on changes of the pause state without repeats.
 */
#include "engine/FrameTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rf::test {
namespace {

TEST(FrameTimeTest, TheTimeScaleScalesFramesAndZeroFreezesThem) {
    FrameTime time;
    EXPECT_FLOAT_EQ(time.ScaledDelta(0.5f), 0.5f);
    time.SetTimeScale(0.0f);
    EXPECT_FLOAT_EQ(time.ScaledDelta(0.5f), 0.0f);
    time.SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(time.ScaledDelta(0.5f), 1.0f);
}

TEST(FrameTimeTest, NonsenseScalesAndDurationsCountAsZero) {
    FrameTime time;
    time.SetTimeScale(-1.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    // NaN compares false with every number, so a plain check for values below zero would let it
    // through.
    time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(time.TimeScale(), 0.0f);
    // Back to a scale of one, so that the zeros below come from the durations and not from the
    // scale.
    time.SetTimeScale(1.0f);
    EXPECT_EQ(time.ScaledDelta(-0.1f), 0.0f);
    EXPECT_EQ(time.ScaledDelta(std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(FrameTimeTest, TheTargetFrameRateGivesTheFrameLength) {
    FrameTime time;
    // With no rate set the length is zero, not a division by zero.
    EXPECT_EQ(time.TargetFrameSeconds(), 0.0);
    time.SetTargetFrameRate(60);
    EXPECT_DOUBLE_EQ(time.TargetFrameSeconds(), 1.0 / 60);
    time.SetTargetFrameRate(-5);
    EXPECT_EQ(time.TargetFrameRate(), 0);
}

TEST(AppLifecycleTest, OnlyChangesOfTheBackgroundStateAreAnnounced) {
    AppLifecycle lifecycle;
    std::vector<bool> seen;
    const Subscription s = lifecycle.Pause().Subscribe([&](const bool& p) { seen.push_back(p); });
    lifecycle.NotifyPause(false);  // already in the foreground
    lifecycle.NotifyPause(true);
    lifecycle.NotifyPause(true);
    lifecycle.NotifyPause(false);
    // Four calls give two entries. The list starts with true, so subscribing does not deliver the
    // current value.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(lifecycle.IsPaused());
}

}  // namespace
}  // namespace rf::test
