#pragma once

#include <string_view>

#include "engine/i18n/ITranslator.h"

namespace rf {

// The one way a text a player reads reaches the screen. `scripts/i18n.sh`
// extracts every call below into po/rocket-factory.pot:
//   Tr("Settings")                      a text
//   TrC("plate", "LEVEL")               a word that means different things
//   TrN("%d minute", "%d minutes", n)   a text with plural forms
//   Msg("Music"), MsgC(ctx, text)       a text kept to be translated where
//                                       it is shown (labels re-translate it
//                                       when the language changes)
// A comment starting "TRANSLATORS:" right above a call reaches the
// translators. Texts with "%s"/"%d" go through Format (engine/i18n/TextFormat.h).
// Logs, the tool's output, analytics names and saved keys never go through
// here. Main thread.

struct Msg {
    constexpr explicit Msg(const char* text) : id(text) {}
    constexpr Msg(const char* ctx, const char* text) : context(ctx), id(text) {}
    const char* context = nullptr;
    const char* id = "";
};
constexpr Msg MsgC(const char* context, const char* text) {
    return Msg(context, text);
}

const char* Tr(const char* text);
const char* TrC(const char* context, const char* text);
const char* Tr(const Msg& msg);
const char* TrN(const char* one, const char* many, long long n);
const char* TrNC(const char* context, const char* one, const char* many, long long n);

namespace I18n {

// The catalogues in use; null (the default, and the tool's) shows English.
// The translator outlives its installation.
void SetTranslator(ITranslator* translator);
ITranslator* Translator();

// Puts `language` in use (a code of Languages.h; "" or an unknown code is
// English), bumps the revision and sets the duration units. Returns false
// when the translator had no catalogue for it (English is then in use).
bool UseLanguage(std::string_view language);
std::string_view Language();
// The language the system asks for (Languages::FirstMatch of its
// requests), English until told.
void SetSystemLanguage(std::string_view code);
std::string_view SystemLanguage();
// Counts the language changes, so a view that drew a text can tell it is
// stale and draw it again.
int Revision();

// Tells a view once that the language changed since it last asked.
class LanguageWatch {
public:
    bool Changed() {
        if (_seen == Revision()) return false;
        _seen = Revision();
        return true;
    }

private:
    int _seen = Revision();
};

}  // namespace I18n

}  // namespace rf
