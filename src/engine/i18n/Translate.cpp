#include "engine/i18n/Translate.h"

#include <string>

#include "engine/i18n/Languages.h"
#include "numbers/Utils.h"

namespace rf {

namespace {

struct State {
    ITranslator* translator = nullptr;
    std::string language{Languages::kEnglish};
    std::string system{Languages::kEnglish};
    int revision = 0;
};

State& Current() {
    static State state;
    return state;
}

// The short duration units of the language in use.
Utils::DurationUnits TranslatedUnits() {
    Utils::DurationUnits units;
    // TRANSLATORS: days of a short duration ("2d 3h 5m"), as short as the language writes it.
    units.days = TrC("duration", "%dd");
    // TRANSLATORS: hours of a short duration ("3h 5m").
    units.hours = TrC("duration", "%dh");
    // TRANSLATORS: minutes of a short duration ("5m 12s").
    units.minutes = TrC("duration", "%dm");
    // TRANSLATORS: seconds of a short duration ("12s").
    units.seconds = TrC("duration", "%ds");
    return units;
}

}  // namespace

const char* TrC(const char* context, const char* text) {
    ITranslator* t = Current().translator;
    return t ? t->Translate(context, text) : text;
}

const char* Tr(const char* text) {
    return TrC(nullptr, text);
}

const char* Tr(const Msg& msg) {
    return TrC(msg.context, msg.id);
}

const char* TrNC(const char* context, const char* one, const char* many, long long n) {
    ITranslator* t = Current().translator;
    // Plural rules take the count's size; a negative count reads as its size.
    const unsigned long count = static_cast<unsigned long>(n < 0 ? -n : n);
    if (t) return t->TranslatePlural(context, one, many, count);
    return count == 1 ? one : many;
}

const char* TrN(const char* one, const char* many, long long n) {
    return TrNC(nullptr, one, many, n);
}

namespace I18n {

void SetTranslator(ITranslator* translator) {
    Current().translator = translator;
    ++Current().revision;
}

ITranslator* Translator() {
    return Current().translator;
}

bool UseLanguage(std::string_view language) {
    State& s = Current();
    const std::string_view code = Languages::IndexOf(language) >= 0 ? language : Languages::kEnglish;
    bool ok = true;
    if (s.translator) {
        ok = s.translator->UseLanguage(code);
        if (!ok) s.translator->UseLanguage(Languages::kEnglish);
    }
    s.language = ok ? std::string(code) : std::string(Languages::kEnglish);
    ++s.revision;
    Utils::SetDurationUnits(TranslatedUnits());
    return ok && code == language;
}

std::string_view Language() {
    return Current().language;
}

void SetSystemLanguage(std::string_view code) {
    Current().system = Languages::IndexOf(code) >= 0 ? std::string(code) : std::string(Languages::kEnglish);
}

std::string_view SystemLanguage() {
    return Current().system;
}

int Revision() {
    return Current().revision;
}

}  // namespace I18n

}  // namespace rf
