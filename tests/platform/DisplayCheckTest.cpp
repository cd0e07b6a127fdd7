/*
 * Feeds DisplayCheck::Problem made-up environments through a lookup callback, leaving the real one
 * untouched, and expects a problem text without line breaks where no usable display or driver is
 * named.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/DisplayCheck.h"

namespace rf {
namespace {

struct Env {
    std::map<std::string, std::string> vars;
    bool expectProblem;
};

TEST(DisplayCheck, AWindowNeedsADesktopSessionOrAChosenDriver) {
    const Env cases[] = {
        {{}, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
        {{{"DISPLAY", ":0"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"SDL_VIDEODRIVER", "kmsdrm"}}, false},
        {{{"HOME", "/root"}, {"TERM", "xterm"}}, true},
    };
    for (const Env& e : cases) {
        // Answers as getenv does, with null for an absent name; the returned pointer stays valid
        // because the map outlives the call.
        const std::string problem = DisplayCheck::Problem([&](const char* name) -> const char* {
            const auto it = e.vars.find(name);
            return it == e.vars.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(!problem.empty(), e.expectProblem) << problem;
        if (e.expectProblem) {
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace rf
