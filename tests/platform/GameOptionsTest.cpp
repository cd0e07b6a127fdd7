/*
 * Checks how a command line turns into game options and how a start's seed follows from them.
 * Accepted lines go through the small parse helper, and the tests then compare single option
 * fields. Rejected lines sit in a table that pairs the arguments with a piece of the message they
 * must produce, and one parameterized test runs once for each row. Success and failure are told
 * apart by the error text alone: it is empty when the line was accepted.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/GameOptions.h"
#include "common/TestNames.h"

namespace rf {
namespace {

// Taking a vector lets each test write its arguments as a braced list. The views don't own their
// text; the tests here pass string literals, which live for the whole run.
GameOptionsResult Parse(std::vector<std::string_view> args) {
    return ParseGameOptions(args);
}

TEST(GameOptions, DefaultsAreAPortraitWindow) {
    const GameOptionsResult r = Parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.width, 450);
    EXPECT_EQ(r.options.height, 975);
    EXPECT_TRUE(r.options.dataDir.empty());
}

TEST(GameOptions, HeadlessRunWithTapsAndScreenshot) {
    // The later tap is given first on purpose: the checks below expect frame 10 and then frame 0,
    // so taps keep the order of the command line and are not sorted by frame. The upper-case
    // ending shows that .PNG is accepted as well as .png.
    const GameOptionsResult r =
        Parse({"--headless", "--frames", "90", "--tap", "225.5,400@10", "--tap", "10,20@0", "--screenshot",
               "out/shot.PNG", "--data-dir", "/tmp/x", "--fresh-start", "--skip-tutorial"});
    ASSERT_EQ(r.error, "");
    const GameOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90u);
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_FLOAT_EQ(o.taps[0].x, 225.5f);
    EXPECT_FLOAT_EQ(o.taps[0].y, 400.0f);
    EXPECT_EQ(o.taps[0].frame, 10u);
    EXPECT_EQ(o.taps[1].frame, 0u);
    EXPECT_EQ(o.screenshot, "out/shot.PNG");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.freshStart);
    EXPECT_TRUE(o.skipTutorial);
    // Without its flag the option stays false, so the true above really comes from the flag.
    EXPECT_FALSE(Parse({"--headless", "--frames", "1"}).options.skipTutorial);
}

// A player's every start draws its own seed; --seed and a headless run
// replay theirs.
TEST(GameOptions, TheSeedIsFreshForAPlayerAndFixedWhenAsked) {
    // The set drops repeated seeds. More than 3 of 5 must differ, so one chance collision between
    // random seeds doesn't fail the test.
    std::set<uint32_t> starts;
    for (int i = 0; i < 5; ++i) starts.insert(StartSeed(Parse({}).options));
    EXPECT_GT(starts.size(), 3u);
    EXPECT_EQ(StartSeed(Parse({"--seed", "7"}).options), 7u);
    // 4294967295 is 2^32 - 1, the largest value a uint32_t holds; the table of bad lines has the
    // next number, which must be refused.
    EXPECT_EQ(StartSeed(Parse({"--seed", "4294967295", "--fullscreen"}).options), 4294967295u);
    EXPECT_EQ(StartSeed(Parse({"--headless"}).options), 0u);
    EXPECT_EQ(StartSeed(Parse({"--headless", "--frames", "2", "--seed", "9"}).options), 9u);
}

TEST(GameOptions, HeadlessAloneRunsTenSeconds) {
    const GameOptionsResult r = Parse({"--headless"});
    ASSERT_EQ(r.error, "");
    // At 60 frames a second, 600 frames make the ten seconds.
    EXPECT_EQ(r.options.frames, 600u);
}

TEST(GameOptions, WindowSizeAndHelp) {
    EXPECT_EQ(Parse({"--windowed", "600x1300"}).options.width, 600);
    EXPECT_EQ(Parse({"--windowed", "600x1300"}).options.height, 1300);
    // The headless picture takes any shape the window could have.
    const GameOptions wide = Parse({"--headless", "--frames", "1", "--size", "2560x1080"}).options;
    EXPECT_EQ(wide.width, 2560);
    EXPECT_EQ(wide.height, 1080);
    EXPECT_TRUE(wide.sizeGiven);
    EXPECT_TRUE(Parse({"--fullscreen"}).options.fullscreen);
    EXPECT_TRUE(Parse({"--help"}).options.help);
    EXPECT_TRUE(Parse({"--version"}).options.version);
    // Help wins over what else is wrong with the line's combination.
    EXPECT_EQ(Parse({"--frames", "3", "--help"}).error, "");
}

struct BadLine {
    std::vector<std::string_view> args;
    // A fragment of the expected error, so the wording around it may change. Left empty it would
    // match any result, even an accepted line.
    std::string mentions;
};

class GameOptionsBad : public ::testing::TestWithParam<BadLine> {};

TEST_P(GameOptionsBad, IsRejectedNamingTheProblem) {
    const GameOptionsResult r = Parse(GetParam().args);
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// Some rows look valid at first glance. A flag after --data-dir is not taken as its value, and
// 10x975 is well formed but too narrow. With --frames 5 the frames run from 0 to 4, so a tap at
// frame 5 comes too late. Test names are built from the arguments alone and gtest needs them
// unique, so no two rows may share the same arguments.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameOptionsBad,
    ::testing::Values(BadLine{{"--speed"}, "unknown option '--speed'"}, BadLine{{"extra"}, "unknown option 'extra'"},
                      BadLine{{"--data-dir"}, "--data-dir needs a value"},
                      BadLine{{"--data-dir", "--fresh-start"}, "--data-dir needs a value"},
                      BadLine{{"--windowed", "450"}, "--windowed wants WxH"},
                      BadLine{{"--windowed", "10x975"}, "--windowed wants WxH"},
                      BadLine{{"--windowed", "450x975x2"}, "--windowed wants WxH"},
                      BadLine{{"--size", "wide"}, "--size wants WxH"},
                      BadLine{{"--windowed", "450x975", "--fullscreen"}, "exclude each other"},
                      BadLine{{"--seed", "-1"}, "--seed wants a whole number"},
                      BadLine{{"--seed", "4294967296"}, "--seed wants a whole number"},
                      BadLine{{"--headless", "--frames", "0"}, "--frames wants a whole number"},
                      BadLine{{"--headless", "--frames", "ten"}, "--frames wants a whole number"},
                      BadLine{{"--frames", "10"}, "--frames works only with --headless"},
                      BadLine{{"--screenshot", "a.png"}, "--screenshot works only with --headless"},
                      BadLine{{"--headless", "--frames", "5", "--screenshot", "a.jpg"}, "ending in .png"},
                      BadLine{{"--headless", "--frames", "5", "--tap", "1,2"}, "--tap wants X,Y@FRAME"},
                      BadLine{{"--headless", "--frames", "5", "--tap", "1@2,3"}, "--tap wants X,Y@FRAME"},
                      BadLine{{"--headless", "--frames", "5", "--tap", "1,2@-1"}, "--tap wants X,Y@FRAME"},
                      BadLine{{"--headless", "--frames", "5", "--tap", "1,2@5"}, "after the last frame (4)"},
                      BadLine{{"--headless", "--frames", "5", "--fullscreen"}, "--fullscreen does not go"}),
    [](const auto& p) { return testing::ArgsName(p.param.args); });

}  // namespace
}  // namespace rf
