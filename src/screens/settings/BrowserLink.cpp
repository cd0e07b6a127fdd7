/*
 * Keeps one process-wide pointer to the installed opener and falls back to an opener that only
 * logs.
 */
#include "screens/settings/BrowserLink.h"

#include <string>

#include "engine/Log.h"

namespace rf {

namespace {

class LoggingOpener final : public IUrlOpener {
public:
    void OpenUrl(std::string_view url) override { Log::Info("link: no browser here, not opening " + std::string(url)); }
};

// Static, so Current has a valid object to return even before the first Install.
LoggingOpener gFallback;
IUrlOpener* gOpener = nullptr;

}  // namespace

void BrowserLink::Install(IUrlOpener* opener) {
    gOpener = opener;
}

IUrlOpener& BrowserLink::Current() {
    return gOpener != nullptr ? *gOpener : gFallback;
}

}  // namespace rf
