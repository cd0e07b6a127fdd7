#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/TestNames.h"

namespace rf {
namespace {

// Runs the built game without any display or sound device.
int RunGame(const std::string& args, const std::filesystem::path& out) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(RF_GAME_PATH) + "' " + args +
                                " >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The PNG a headless run wrote, as RGBA rows.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    const unsigned char* At(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
};

// Runs the game headless with `flags`, its data in `dir`/data and its
// picture in `dir`/shot.png; fails the test unless both worked.
void RunToShot(const std::string& flags, const test::TempDir& dir, Shot& shot) {
    const auto png = dir.Path() / "shot.png";
    ASSERT_EQ(RunGame("--headless " + flags + " --data-dir '" + (dir.Path() / "data").string() + "' --screenshot '" +
                          png.string() + "'",
                      dir.Path() / "log"),
              0);
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &shot.w, &shot.h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    shot.pixels.assign(pixels, pixels + static_cast<std::size_t>(shot.w) * shot.h * 4);
    stbi_image_free(pixels);
}

TEST(GameExecutable, HeadlessRunWritesAPngOfTheWindowSize) {
    test::TempDir dir;
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(RunToShot("--frames 80 --skip-tutorial", dir, shot));
    EXPECT_EQ(shot.w, 450);
    EXPECT_EQ(shot.h, 975);
    // Sky blue under the head-up display.
    const unsigned char* sky = shot.At(440, 120);
    EXPECT_GT(sky[2], 200);
    EXPECT_GT(sky[2], sky[0] + 40);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "saves"));
}

// What scripts/screenshots.sh does for its warehouse picture: a tap on the
// warehouse's sign of a new game opens the warehouse's upgrade, drawn over
// the world with its title.
TEST(GameExecutable, AScriptedTapOpensAPopupInTheScreenshot) {
    test::TempDir dir;
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(RunToShot("--frames 130 --skip-tutorial --tap 161,525@90", dir, shot));
    const auto count = [&](int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = shot.At(x, y);
                n += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                     std::abs(p[2] - b) <= tolerance;
            }
        return n;
    };
    // The panel's cream shows between its cards; the title's dark letters
    // stand in the yellow title bar.
    EXPECT_GT(count(40, 350, 410, 680, 255, 246, 226, 6), 10000);
    EXPECT_GT(count(40, 292, 330, 350, 87, 31, 0, 40), 100);
}

TEST(GameExecutable, WindowedSizeSetsTheHeadlessImage) {
    test::TempDir dir;
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(RunToShot("--windowed 300x650 --frames 10", dir, shot));
    EXPECT_EQ(shot.w, 300);
    EXPECT_EQ(shot.h, 650);
}

class GameExecutableBadFlags : public ::testing::TestWithParam<const char*> {};

TEST_P(GameExecutableBadFlags, ExitWithTwoAndSayWhy) {
    test::TempDir dir;
    const auto log = dir.Path() / "log";
    EXPECT_EQ(RunGame(GetParam(), log), 2);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("rocket-factory: "), std::string::npos) << text;
    EXPECT_NE(text.find("--help"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Flags, GameExecutableBadFlags,
                         ::testing::Values("--bogus", "--frames 5", "--windowed big",
                                           "--headless --frames 3 --screenshot x.bmp"),
                         [](const auto& p) { return testing::CommandLineName(p.param); });

// An ssh shell or a container: no window on an invisible display, but one
// line that says what to do, and status 2. A chosen driver is respected.
TEST(GameExecutable, WithoutADisplayTheGameSaysSoAndStops) {
    test::TempDir dir;
    const auto log = dir.Path() / "log";
    EXPECT_EQ(RunGame("--data-dir '" + (dir.Path() / "data").string() + "'", log), 2);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("no display found"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // The command it suggests runs as it stands.
    const std::string lead = "for example: rocket-factory ";
    const std::size_t at = text.find(lead);
    ASSERT_NE(at, std::string::npos) << text;
    std::string suggested = text.substr(at + lead.size());
    suggested.erase(suggested.find_last_not_of("\n") + 1);
    ASSERT_NE(suggested.find("--headless"), std::string::npos) << suggested;
    const std::string dataFlag = " --data-dir '" + (dir.Path() / "data").string() + "'";
    const std::string run = "cd '" + dir.Path().string() + "' && '" + std::string(RF_GAME_PATH) + "' " + suggested +
                            dataFlag + " >'" + (dir.Path() / "run").string() + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << suggested;
}

TEST(GameExecutable, HelpAndVersionExitZero) {
    test::TempDir dir;
    EXPECT_EQ(RunGame("--help", dir.Path() / "log"), 0);
    EXPECT_EQ(RunGame("--version", dir.Path() / "log"), 0);
}

TEST(GameExecutable, AnUnwritableScreenshotFailsClearly) {
    test::TempDir dir;
    EXPECT_EQ(
        RunGame("--headless --frames 2 --data-dir '" + dir.Path().string() + "' --screenshot /nonexistent-folder/x.png",
                dir.Path() / "log"),
        1);
}

}  // namespace
}  // namespace rf
