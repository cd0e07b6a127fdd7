#pragma once

#include <filesystem>

#include "platform/i18n/GettextTranslator.h"

namespace rf {

// The game's texts as it starts: the catalogues of `localeDir` through
// gettext, in the language the system asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) until the player picks one in the settings. Installed
// for the object's life; English again after it.
class GameLanguage {
public:
    explicit GameLanguage(std::filesystem::path localeDir = GettextTranslator::DefaultLocaleDir());
    ~GameLanguage();
    GameLanguage(const GameLanguage&) = delete;
    GameLanguage& operator=(const GameLanguage&) = delete;

private:
    GettextTranslator _translator;
};

}  // namespace rf
