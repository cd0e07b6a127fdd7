#pragma once

#include "screens/IUrlOpener.h"

namespace rf {

// Where the screens' links go: the platform's browser, installed by the app
// while its window runs. Without one (headless runs) a link is only logged.
class BrowserLink {
public:
    // Null puts the logging fallback back. The opener must outlive its use.
    static void Install(IUrlOpener* opener);
    static IUrlOpener& Current();
};

}  // namespace rf
