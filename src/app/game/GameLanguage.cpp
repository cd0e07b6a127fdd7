#include "app/game/GameLanguage.h"

#include <cstdlib>
#include <utility>

#include "engine/i18n/Languages.h"
#include "engine/i18n/Translate.h"

namespace rf {

GameLanguage::GameLanguage(std::filesystem::path localeDir) : _translator(std::move(localeDir)) {
    // Read before the translator sets LANGUAGE for its lookups.
    I18n::SetSystemLanguage(Languages::FirstMatch(
        Languages::SystemRequests([](const char* name) -> const char* { return std::getenv(name); })));
    I18n::SetTranslator(&_translator);
    // The preferences are read when the session opens them; until then the
    // system's.
    I18n::UseLanguage(I18n::SystemLanguage());
}

GameLanguage::~GameLanguage() {
    I18n::UseLanguage(Languages::kEnglish);
    I18n::SetTranslator(nullptr);
    I18n::SetSystemLanguage(Languages::kEnglish);
}

}  // namespace rf
