/*
 * Looks texts up in gettext catalogues, with English served straight from the texts in the code.
 * The constructor sets up the message locale and binds the domain; UseLanguage then picks the
 * catalogue, and the two Translate methods read from it. Until UseLanguage succeeds with another
 * language, lookups never reach gettext.
 */
#include "platform/i18n/GettextTranslator.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace rf {

GettextTranslator::GettextTranslator(std::filesystem::path localeDir) : _dir(std::move(localeDir)) {
    // Only the messages' category: numbers keep the C locale's forms.
    const char* locale = std::setlocale(LC_MESSAGES, "");
    // Null means the environment names a locale that is not installed; that is handled like "C".
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
        if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) std::setlocale(LC_MESSAGES, "C.utf8");
    }
    bindtextdomain(kDomain, _dir.string().c_str());
    // Only LC_MESSAGES is set here, so without this gettext would convert its answers to the
    // character set of LC_CTYPE.
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

std::filesystem::path GettextTranslator::CatalogueOf(std::string_view language) const {
    return _dir / std::string(language) / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}

// Without a context the caller's own pointer comes back; otherwise one into _key, valid until the
// next call with a context. Both callers compare this pointer with gettext's answer to notice a
// missing text.
const char* GettextTranslator::Key(const char* context, const char* text) {
    if (context == nullptr) return text;
    _key.assign(context);
    _key.push_back('\004');
    _key.append(text);
    return _key.c_str();
}

const char* GettextTranslator::Translate(const char* context, const char* text) {
    if (_english) return text;
    const char* key = Key(context, text);
    const char* found = dgettext(kDomain, key);
    // gettext hands the key back when the catalogue lacks it.
    return found == key ? text : found;
}

const char* GettextTranslator::TranslatePlural(const char* context, const char* one, const char* many,
                                               unsigned long n) {
    if (_english) return n == 1 ? one : many;
    const char* key = Key(context, one);
    const char* found = dngettext(kDomain, key, many, n);
    // On a miss gettext applies the English rule: n = 1 returns the key, which may carry the
    // context prefix and so is swapped for `one`; n = 5 returns `many`, which never has a prefix.
    if (found == key) return one;
    return found;
}

// On failure the language in use before stays active.
bool GettextTranslator::UseLanguage(std::string_view language) {
    if (language == "en") {
        _english = true;
        return true;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(CatalogueOf(language), ec)) {
        Log::Warning("no catalogue for language '" + std::string(language) + "' at " + CatalogueOf(language).string());
        return false;
    }
    setenv("LANGUAGE", std::string(language).c_str(), 1);
    // Setting the domain again tells gettext to drop what it looked up in
    // the language before.
    textdomain(kDomain);
    _english = false;
    return true;
}

std::filesystem::path GettextTranslator::DefaultLocaleDir() {
    if (const char* dir = std::getenv("RF_LOCALE_DIR"); dir != nullptr && *dir != '\0') return dir;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The German catalogue serves as the sign that a folder really holds the catalogues.
        for (const auto& candidate : {exe.parent_path() / "locale", exe.parent_path() / ".." / "share" / "locale"}) {
            if (std::filesystem::is_regular_file(candidate / "de" / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec))
                return candidate.lexically_normal();
        }
    }
#ifdef RF_LOCALE_DIR
    return RF_LOCALE_DIR;
#else
    return "locale";
#endif
}

}  // namespace rf
