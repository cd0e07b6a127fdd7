/*
 * Chooses a shipped language from the locale names a system or browser asks for. SystemRequests
 * gathers them in order of precedence, and FirstMatch hands each to Match until one gives a code,
 * falling back to English. The functions keep no state between calls, and the codes returned point
 * into constant storage, so they outlive the request strings.
 */
#include "engine/i18n/Languages.h"

#include <array>
#include <cctype>

namespace rf::Languages {

namespace {

constexpr std::array<Language, 9> kAll{{
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"es", "Español"},
    {"pt_BR", "Português (Brasil)"},
    {"ru", "Русский"},
    {"ja", "日本語"},
    {"ko", "한국어"},
    {"zh_CN", "简体中文"},
}};

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

std::span<const Language> All() {
    return kAll;
}

int IndexOf(std::string_view code) {
    for (std::size_t i = 0; i < kAll.size(); ++i)
        if (kAll[i].code == code) return static_cast<int>(i);
    return -1;
}

std::string_view Match(std::string_view request) {
    // Drop the codeset and modifier: "de_DE.UTF-8@euro" is "de_DE".
    const std::size_t cut = request.find_first_of(".@");
    if (cut != std::string_view::npos) request = request.substr(0, cut);
    // Browser tags and POSIX names alike split at '-' or '_'.
    std::string tag = Lower(request);
    for (char& c : tag)
        if (c == '-') c = '_';
    const std::size_t sep = tag.find('_');
    const std::string primary = tag.substr(0, sep);
    // The rest keeps its leading underscore: "zh-Hans-CN" splits into "zh" and "_hans_cn", and a
    // bare "zh" leaves it empty.
    const std::string rest = sep == std::string::npos ? std::string() : tag.substr(sep);
    if (primary.empty() || primary == "c" || primary == "posix") return {};
    // This catalogue's code carries a region, so the loop below could not find it by primary tag;
    // "pt_PT" gets it too.
    if (primary == "pt") return "pt_BR";
    if (primary == "zh") {
        // Simplified script or a region that writes it; Traditional ones
        // ("zh_TW", "zh_Hant") have no catalogue.
        if (rest.empty() || rest.find("hans") != std::string::npos || rest == "_cn" || rest == "_sg") return "zh_CN";
        return {};
    }
    // The region plays no part here: "de_AT" finds "de".
    for (const Language& l : kAll)
        if (l.code == primary) return l.code;
    return {};
}

std::string_view FirstMatch(std::span<const std::string> requests) {
    for (const std::string& r : requests) {
        const std::string_view m = Match(r);
        if (!m.empty()) return m;
    }
    return kEnglish;
}

std::vector<std::string> SystemRequests(const char* (*getenv)(const char*)) {
    std::vector<std::string> out;
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(name);
        // A variable set to an empty string counts as unset, so the next name is tried.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // gettext reads LANGUAGE only when a locale other than C is named.
    if (!locale.empty() && locale != "C" && locale != "POSIX") {
        if (const char* list = getenv("LANGUAGE")) {
            std::string_view rest = list;
            while (!rest.empty()) {
                const std::size_t colon = rest.find(':');
                const std::string_view one = rest.substr(0, colon);
                // Empty entries are skipped: "sv::de" yields "sv" and "de".
                if (!one.empty()) out.emplace_back(one);
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        }
    }
    // The locale follows the list as a fallback. A plain "C" is added too, but Match gives nothing
    // for it, so FirstMatch ends at English.
    if (!locale.empty()) out.push_back(locale);
    return out;
}

}  // namespace rf::Languages
