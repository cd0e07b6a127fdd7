/*
 * Feeds window sizes and positions through the data folder and checks what the next start would
 * open with. RememberWindow or a hand-written file fills the folder, then WindowOptionsFor
 * combines that memory with the parsed command line. Tests that touch files work in a TempDir of
 * their own, so no memory carries over between them. LogCapture swaps the process-wide log sink
 * while it lives, which lets the fallback tests tell a silent default from a reported one. The
 * reach tests need no files and work on plain rectangles.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/game/GameOptions.h"
#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/WindowPlacement.h"

namespace rf {
namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller reads it back.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Keeps the log's warnings while it lives.
struct LogCapture {
    // The sink holds a pointer to this object, so the capture must stay where it was built and one
    // capture should live at a time.
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) warnings.emplace_back(line);
        });
    }
    ~LogCapture() {
        // The earlier sink is not kept, so a plain stderr one goes in; without this the log would
        // call into a dead object. The length is passed to the format because a string_view need
        // not end in a null.
        Log::SetSink([](LogLevel, std::string_view line) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    }
    std::vector<std::string> warnings;
};

// A parse error is recorded with EXPECT because ASSERT can't be used in a function that returns a
// value; the test goes on with whatever options came back.
GameOptions Parsed(std::vector<std::string_view> args) {
    const GameOptionsResult r = ParseGameOptions(args);
    EXPECT_EQ(r.error, "");
    return r.options;
}

// What one run leaves, the next opens with: size and position.
TEST(WindowPlacement, RoundTripsThroughTheDataFolder) {
    test::TempDir dir;
    WindowPlacement placed;
    placed.width = 612;
    placed.height = 1100;
    placed.x = -40;
    placed.y = 75;
    RememberWindow(placed, dir.Path());
    const WindowOptions next = WindowOptionsFor(Parsed({}), dir.Path());
    EXPECT_EQ(next.width, 612);
    EXPECT_EQ(next.height, 1100);
    EXPECT_EQ(next.x, -40);
    EXPECT_EQ(next.y, 75);
    // A finished save leaves no temporary file behind next to the memory.
    EXPECT_FALSE(std::filesystem::exists(WindowPlacementFile::PathIn(dir.Path()).string() + ".tmp"));
}

TEST(WindowPlacement, WindowedSizeWinsOverTheRememberedOne) {
    test::TempDir dir;
    WindowPlacement placed;
    placed.width = 612;
    placed.height = 1100;
    placed.x = 10;
    placed.y = 20;
    RememberWindow(placed, dir.Path());
    // The switch replaces the size alone: 300x650 comes from the command line while x is still the
    // remembered 10.
    const WindowOptions next = WindowOptionsFor(Parsed({"--windowed", "300x650"}), dir.Path());
    EXPECT_EQ(next.width, 300);
    EXPECT_EQ(next.height, 650);
    EXPECT_EQ(next.x, 10);
}

TEST(WindowPlacement, NoMemoryOpensTheDefaultCentred) {
    test::TempDir dir;
    LogCapture log;
    const WindowOptions next = WindowOptionsFor(Parsed({}), dir.Path());
    EXPECT_EQ(next.width, 450);
    EXPECT_EQ(next.height, 975);
    EXPECT_FALSE(next.x.has_value());
    // A folder with no memory yet is the normal first run, so it must not warn, unlike the damaged
    // files below.
    EXPECT_TRUE(log.warnings.empty());
}

struct DamageCase {
    const char* name;
    const char* text;
    const char* complaint;  // part of the log line
};

class DamagedWindowMemory : public ::testing::TestWithParam<DamageCase> {};

// A damaged memory gives the default size, centred, and a log line naming
// the problem; the next save replaces it.
TEST_P(DamagedWindowMemory, FallsBackToTheDefaultWithALogLine) {
    test::TempDir dir;
    Write(WindowPlacementFile::PathIn(dir.Path()), GetParam().text);
    LogCapture log;
    const WindowOptions next = WindowOptionsFor(Parsed({}), dir.Path());
    EXPECT_EQ(next.width, 450);
    EXPECT_EQ(next.height, 975);
    EXPECT_FALSE(next.x.has_value());
    // This has to be an ASSERT, since the next lines index the first warning. Exactly one is
    // expected, so a single fault is not reported twice.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(GetParam().complaint), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("window.json"), std::string::npos) << log.warnings[0];

    WindowPlacement placed;
    placed.width = 500;
    placed.height = 900;
    RememberWindow(placed, dir.Path());
    EXPECT_EQ(WindowOptionsFor(Parsed({}), dir.Path()).width, 500);
}

// Empty text, broken text and a valid array share one complaint, since none yields an object. The
// later rows are well-formed objects with one bad or absent value, so their complaints name the
// field.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWindowMemory,
    ::testing::Values(DamageCase{"Empty", "", "not a JSON object"},
                      DamageCase{"Garbage", "\x01\x02{{width", "not a JSON object"},
                      DamageCase{"Array", "[450, 975]", "not a JSON object"},
                      DamageCase{"TooNarrow", R"({"width": 20, "height": 975})", "'width' is 20"},
                      DamageCase{"Huge", R"({"width": 450, "height": 99999999})", "'height'"},
                      DamageCase{"TextSize", R"({"width": "wide", "height": 975})", "'width' is not a whole number"},
                      DamageCase{"Fraction", R"({"width": 450.5, "height": 975})", "'width' is not a whole number"},
                      DamageCase{"NoHeight", R"({"width": 450})", "'height' are both needed"},
                      DamageCase{"FarAway", R"({"width": 450, "height": 975, "x": 9000000, "y": 0})", "'x'"},
                      // Read as a signed number it would wrap to -1, a sound place.
                      DamageCase{"PastTheSignedRange",
                                 R"({"width": 450, "height": 975, "x": 18446744073709551615, "y": 0})",
                                 "'x' is 18446744073709551615"}),
    [](const auto& p) { return std::string(p.param.name); });

// The temporary file is made afresh: a link planted under its name is
// replaced, and the file it points at keeps its content.
TEST(WindowPlacement, SavingNeverWritesThroughAPlantedLink) {
    test::TempDir dir;
    const auto victim = dir.Path() / "victim";
    Write(victim, "keep me");
    const auto file = WindowPlacementFile::PathIn(dir.Path());
    // A save that simply opened this name for writing would follow the link and overwrite the
    // victim.
    std::filesystem::create_symlink(victim, file.string() + ".tmp");
    WindowPlacement placed;
    placed.width = 500;
    placed.height = 900;
    // Save returns its error as text, so an empty string means success.
    ASSERT_EQ(WindowPlacementFile::Save(file, placed), "");
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    ASSERT_TRUE(WindowPlacementFile::Load(file).placement.has_value());
    EXPECT_EQ(WindowPlacementFile::Load(file).placement->width, 500);
}

// Half a position is none.
TEST(WindowPlacement, HalfAPositionIsDropped) {
    test::TempDir dir;
    // Only the position is dropped; the size in the same file is still used.
    Write(WindowPlacementFile::PathIn(dir.Path()), R"({"width": 480, "height": 960, "x": 30})");
    const WindowOptions next = WindowOptionsFor(Parsed({}), dir.Path());
    EXPECT_EQ(next.width, 480);
    EXPECT_FALSE(next.x.has_value());
    EXPECT_FALSE(next.y.has_value());
}

struct ReachCase {
    const char* name;
    int x, y;
    bool reachable;
};

class WindowReach : public ::testing::TestWithParam<ReachCase> {};

// A window whose top lies off every display (a monitor unplugged since) is
// not put back there.
TEST_P(WindowReach, TopMustLieOnADisplay) {
    // The second display stands to the right of the first and covers x from 1920 up to 3200, with
    // fewer rows.
    const std::vector<WindowPlacement::Area> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    WindowPlacement p;
    p.width = 450;
    p.height = 975;
    p.x = GetParam().x;
    p.y = GetParam().y;
    EXPECT_EQ(p.IsReachableOn(displays), GetParam().reachable);
}

// With a width of 450, x = -400 leaves 50 columns on the display and fails, while -300 leaves 150
// and passes. At y = 1070 just 10 rows remain above 1080. At y = -500 the lower 475 rows would
// still show, yet the top is out of reach, so the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Positions, WindowReach,
    ::testing::Values(ReachCase{"Inside", 100, 50, true}, ReachCase{"SecondDisplay", 2500, 100, true},
                      ReachCase{"StraddlingEdge", 1700, 10, true}, ReachCase{"MostlyLeftOff", -400, 10, false},
                      ReachCase{"LeftEdgeGrabbable", -300, 10, true}, ReachCase{"Below", 100, 1070, false},
                      ReachCase{"AboveTop", 100, -500, false}, ReachCase{"GoneMonitor", 3400, 100, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rf
