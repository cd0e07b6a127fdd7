#pragma once

#include <functional>
#include <string>

namespace rf {

// The system clipboard, installed by the app while its window runs (SDL's).
// Without one (headless runs and tests) the text stays in memory, so export
// and import still work inside one run.
class Clipboard {
public:
    struct Backend {
        std::function<void(const std::string&)> set;
        std::function<std::string()> get;
    };
    // An empty backend puts the in-memory one back.
    static void Install(Backend backend);
    static void Set(const std::string& text);
    static std::string Get();
};

}  // namespace rf
