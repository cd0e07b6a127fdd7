/*
 * Routes a text request to the one installed backend or, while none is installed, straight to the
 * clipboard, whose answer reaches the callback before Ask returns.
 */
#include "screens/settings/TextEntry.h"

#include <utility>

#include "screens/settings/Clipboard.h"

namespace rf {

namespace {

TextEntry::Backend& Installed() {
    static TextEntry::Backend backend;
    return backend;
}

}  // namespace

void TextEntry::Install(Backend backend) {
    Installed() = std::move(backend);
}

void TextEntry::Ask(const Request& request, Done done) {
    if (Installed()) {
        Installed()(request, std::move(done));
        return;
    }
    done(Clipboard::Get());
}

bool TextEntry::FromClipboard() {
    return !Installed();
}

}  // namespace rf
