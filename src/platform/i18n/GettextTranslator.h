#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/i18n/ITranslator.h"

namespace rf {

// The catalogues through gettext's own API (glibc's on the desktop, libintl
// in the browser): "<localeDir>/<language>/LC_MESSAGES/rocket-factory.mo".
// The language is chosen through LANGUAGE, which gettext reads on every
// lookup once LC_MESSAGES names a locale other than "C"; C.UTF-8 is one on
// every Debian system, so no generated locale is needed. English is the
// texts themselves.
class GettextTranslator final : public ITranslator {
public:
    static constexpr const char* kDomain = "rocket-factory";

    explicit GettextTranslator(std::filesystem::path localeDir);

    const char* Translate(const char* context, const char* text) override;
    const char* TranslatePlural(const char* context, const char* one, const char* many, unsigned long n) override;
    bool UseLanguage(std::string_view language) override;

    // The catalogue file of a language.
    std::filesystem::path CatalogueOf(std::string_view language) const;

    // $RF_LOCALE_DIR if set, else "locale" beside the executable, else
    // "../share/locale" from it, else the folder the build wrote.
    static std::filesystem::path DefaultLocaleDir();

private:
    // "context\004text" for gettext's context lookup, in a kept buffer.
    const char* Key(const char* context, const char* text);

    std::filesystem::path _dir;
    bool _english = true;
    std::string _key;
};

}  // namespace rf
