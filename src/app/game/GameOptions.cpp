/*
 * Turns the command line into checked options, and those into the window and the random seed the
 * game starts with. ParseGameOptions walks the arguments once, hands each value to a small parser
 * and stops at the first error; rules between options wait until the last argument is read, so
 * they hold in whatever order the options came. WindowOptionsFor then merges the result with the
 * placement that RememberWindow stored in the data folder on an earlier run. A bad argument comes
 * back as the result's error text, while trouble with the placement file is only logged and the
 * start goes on.
 */
#include "app/game/GameOptions.h"

#include "numbers/FloatChars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/RandomSeed.h"

namespace rf {

namespace {

// Both side limits are inclusive, so 100 and 10000 pass while 99 and 10001 do not. The error text
// for a bad size quotes the same constants.
constexpr int kMinSide = 100;
// --headless alone: ten seconds of game time.
constexpr uint64_t kDefaultHeadlessFrames = 600;
constexpr int kMaxSide = 10000;

// The whole text must be one decimal number: "12x" stops before the end and fails, as do a leading
// space, a plus sign and a value beyond 64 bits. A minus sign is accepted, so callers check the
// range themselves. After "12x" out already holds 12, so it counts only when the result is true.
bool ParseInt(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Reads a double first and narrows it, then tests the narrowed value: 1e39 is finite as a double
// but not as a float, and is refused. As in ParseInt, out may have changed even when the answer is
// false.
bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    double value = 0.0;
    if (floatchars::Parse(text.data(), end, value) != end) return false;
    out = static_cast<float>(value);
    return std::isfinite(out);
}

// "WxH"
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x of either case: "450X975" gives 450 and 975. In "10x20x30" the second
    // part is "20x30", which ParseInt refuses.
    const std::size_t x = text.find_first_of("xX");
    int64_t w = 0, h = 0;
    if (x == std::string_view::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
        return false;
    // The range is checked on the 64-bit values, so the casts to int below cannot lose anything.
    // The caller's width and height stay untouched on every failure.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "X,Y@FRAME"
bool ParseTap(std::string_view text, ScriptedTap& tap) {
    const std::size_t comma = text.find(',');
    const std::size_t at = text.find('@');
    // An @ before the comma must be refused here, because the length at - comma - 1 used for Y
    // would wrap. For "225,500@30" the comma is at 3 and the @ at 7, so Y is the three characters
    // "500" from position 4.
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return false;
    int64_t frame = 0;
    if (!ParseFloat(text.substr(0, comma), tap.x) || !ParseFloat(text.substr(comma + 1, at - comma - 1), tap.y) ||
        !ParseInt(text.substr(at + 1), frame) || frame < 0)
        return false;
    tap.frame = static_cast<uint64_t>(frame);
    return true;
}

// A bare ".png" has no name before the ending and is refused; "a.PNG" passes, since the tail is
// lowered before comparing. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
bool EndsWithPng(std::string_view text) {
    if (text.size() <= 4) return false;
    std::string tail(text.substr(text.size() - 4));
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

// The defaults 450x975 and 600 and the seed's upper bound are typed into the text, so a change to
// GameOptions, kDefaultHeadlessFrames or the seed's type must be repeated here.
std::string GameUsage() {
    return "Usage: rocket-factory [options]\n"
           "\n"
           "  --data-dir DIR         keep the save and the preferences in DIR\n"
           "  --fresh-start          start a new game (the old save is kept aside)\n"
           "  --skip-tutorial        play as someone who has finished the tutorial\n"
           "  --windowed WxH         window size in points (default 450x975); a window wider\n"
           "                         than tall shows the factory as a column in its middle\n"
           "  --size WxH             the same; with --headless, the picture's size in pixels\n"
           "  --fullscreen           start in full screen (F11 toggles)\n"
           "  --software-renderer    draw on the processor even where a graphics card could\n"
           "  --import FILE          offer the save text in FILE for import (it asks first)\n"
           "  --seed S               replay the random sequence S (0 to 4294967295); by default\n"
           "                         every start draws a new one (headless runs use 0)\n"
           "  --headless             run without a window, sound or display:\n"
           "      --frames N             run N frames of 1/60 s of game time (default 600)\n"
           "      --tap X,Y@FRAME        tap at window pixel X,Y on frame FRAME (repeatable)\n"
           "      --screenshot FILE.png  write the last frame as a PNG\n"
           "  --help                 show this text\n"
           "  --version              show the version\n"
           "\n"
           "In the window: drag or use the wheel to scroll; click a locked Conveyer's sign to buy it,\n"
           "a Conveyer's worker to start its cycle, the Elevator to send it down, the Warehouse\n"
           "to send the delivery men; arrow keys, Page Up/Down, Home/End scroll; M turns sound\n"
           "and music off and on; F11 toggles full screen; Esc closes a popup, or asks before\n"
           "it quits; closing the window saves and quits.\n";
}

GameOptionsResult ParseGameOptions(std::span<const std::string_view> args) {
    GameOptionsResult result;
    GameOptions& o = result.options;
    bool windowed = false, framesGiven = false;
    bool headlessOnly = false;
    std::string_view headlessFlag;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        // Takes the argument after the flag and moves i past it, so the loop does not read it as
        // an option. A following "--" word is not swallowed: "--data-dir --headless" reports that
        // --data-dir needs a value. A single dash passes, which lets "--seed -5" reach the range
        // check and its clearer message.
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                result.error = std::string(flag) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--fresh-start") {
            o.freshStart = true;
        } else if (flag == "--skip-tutorial") {
            o.skipTutorial = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--software-renderer") {
            o.software = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--data-dir") {
            if (!value(v)) return result;
            if (v.empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            o.dataDir = std::filesystem::path(std::string(v));
        } else if (flag == "--windowed" || flag == "--size") {
            if (!value(v)) return result;
            if (!ParseSize(v, o.width, o.height)) {
                result.error = std::string(flag) + " wants WxH with each side from " + std::to_string(kMinSide) +
                               " to " + std::to_string(kMaxSide) + ", not '" + std::string(v) + "'";
                return result;
            }
            windowed = true;
            o.sizeGiven = true;
        } else if (flag == "--frames") {
            if (!value(v)) return result;
            int64_t n = 0;
            if (!ParseInt(v, n) || n < 1) {
                result.error = "--frames wants a whole number of at least 1, not '" + std::string(v) + "'";
                return result;
            }
            o.frames = static_cast<uint64_t>(n);
            framesGiven = true;
            headlessOnly = true;
            // Each headless-only option overwrites this, so the error after the loop names the
            // last one given.
            headlessFlag = flag;
        } else if (flag == "--tap") {
            if (!value(v)) return result;
            ScriptedTap tap;
            if (!ParseTap(v, tap)) {
                result.error = "--tap wants X,Y@FRAME (for example 225,500@30), not '" + std::string(v) + "'";
                return result;
            }
            o.taps.push_back(tap);
            headlessOnly = true;
            headlessFlag = flag;
        } else if (flag == "--seed") {
            if (!value(v)) return result;
            int64_t n = 0;
            // Parsing into 64 bits lets 4294967296 be seen as too large; cast straight to 32 bits
            // it would become seed 0.
            if (!ParseInt(v, n) || n < 0 || n > int64_t{std::numeric_limits<uint32_t>::max()}) {
                result.error = "--seed wants a whole number from 0 to 4294967295, not '" + std::string(v) + "'";
                return result;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (flag == "--import") {
            if (!value(v)) return result;
            o.importFile = std::filesystem::path(std::string(v));
        } else if (flag == "--screenshot") {
            if (!value(v)) return result;
            if (!EndsWithPng(v)) {
                result.error = "--screenshot wants a file name ending in .png, not '" + std::string(v) + "'";
                return result;
            }
            o.screenshot = std::filesystem::path(std::string(v));
            headlessOnly = true;
            headlessFlag = flag;
        } else {
            result.error = "unknown option '" + std::string(flag) + "'";
            return result;
        }
    }
    // Help and version skip the checks between options, so "--help --frames 5" is accepted without
    // --headless. A malformed or unknown argument has already returned its error from the loop,
    // even after --help.
    if (o.help || o.version) return result;
    if (windowed && o.fullscreen) {
        result.error = "--windowed and --fullscreen exclude each other";
        return result;
    }
    if (headlessOnly && !o.headless) {
        result.error = std::string(headlessFlag) + " works only with --headless";
        return result;
    }
    // Must come before the tap check, which compares with the final frame count. In a windowed
    // game frames stays 0, which MainLoop::Run takes as no limit.
    if (o.headless && !framesGiven) o.frames = kDefaultHeadlessFrames;
    if (o.headless && o.fullscreen) {
        result.error = "--fullscreen does not go with --headless";
        return result;
    }
    // Frames count from 0, so with --frames 60 a tap at 59 is the last possible and one at 60 is
    // refused. Taps have already required --headless by now, so frames is at least 1 and frames -
    // 1 cannot wrap.
    for (const ScriptedTap& tap : o.taps) {
        if (tap.frame >= o.frames) {
            result.error = "--tap at frame " + std::to_string(tap.frame) + " comes after the last frame (" +
                           std::to_string(o.frames - 1) + ")";
            return result;
        }
    }
    return result;
}

WindowOptions WindowOptionsFor(const GameOptions& options, const std::filesystem::path& dataDir) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.software = options.software;
    const WindowPlacementLoad remembered = WindowPlacementFile::Load(WindowPlacementFile::PathIn(dataDir));
    if (!remembered.error.empty()) {
        Log::Warning("window: " + remembered.error + "; opening at the default size");
        return window;
    }
    // No placement and no error means there is nothing to restore, so nothing is logged.
    if (!remembered.placement) return window;
    if (!options.sizeGiven) {
        window.width = remembered.placement->width;
        window.height = remembered.placement->height;
    }
    // The position is restored even when the command line set the size.
    window.x = remembered.placement->x;
    window.y = remembered.placement->y;
    return window;
}

void RememberWindow(const WindowPlacement& placement, const std::filesystem::path& dataDir) {
    const std::string error = WindowPlacementFile::Save(WindowPlacementFile::PathIn(dataDir), placement);
    if (!error.empty()) Log::Warning("window: " + error + "; its size is not remembered");
}

uint32_t StartSeed(const GameOptions& options) {
    // The optional keeps "--seed 0" apart from no seed at all: a windowed game given 0 replays
    // that sequence and does not draw a fresh one.
    if (options.seed) return *options.seed;
    return options.headless ? 0 : FreshSeed();
}

}  // namespace rf
