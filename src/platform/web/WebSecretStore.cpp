#include "platform/web/WebSecretStore.h"

#include <emscripten.h>

#include <cstdlib>

namespace rf::web {

namespace {

// clang-format off
// A new string (freed by the caller), or null when there is none or the
// storage is refused (private mode, storage off).
EM_JS(char*, rf_js_secret_load, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        return value === null ? 0 : stringToNewUTF8(value);
    } catch (e) {
        return 0;
    }
});

// 1 when kept.
EM_JS(int, rf_js_secret_store, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

std::string WebSecretStore::Load(const std::string& account) {
    char* kept = rf_js_secret_load(kKey);
    if (kept == nullptr) return {};
    std::string text(kept);
    std::free(kept);
    // One account's password: "account\npassword", as the desktop's file.
    const std::size_t split = text.find('\n');
    if (split == std::string::npos || text.substr(0, split) != account) return {};
    return text.substr(split + 1);
}

std::string WebSecretStore::Store(const std::string& account, const std::string& secret) {
    if (rf_js_secret_store(kKey, (account + "\n" + secret).c_str()) == 0)
        return "The password could not be kept: this browser refuses the page's storage (private mode?).";
    return {};
}

std::string WebSecretStore::Where() const {
    return "The password is kept in this browser's storage for this page.";
}

}  // namespace rf::web
