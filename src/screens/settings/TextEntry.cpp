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
    if (Installed().ask) {
        Installed().ask(request, std::move(done));
        return;
    }
    done(Clipboard::Get());
}

std::string TextEntry::ButtonLabel() {
    return Installed().ask ? Installed().buttonLabel : "Paste";
}

bool TextEntry::FromClipboard() {
    return !Installed().ask;
}

}  // namespace rf
