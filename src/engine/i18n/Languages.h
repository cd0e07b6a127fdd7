#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rf::Languages {

// A language the game ships: its catalogue's code and its name in itself,
// as the settings list it.
struct Language {
    std::string_view code;
    std::string_view ownName;
};

// English first; the others in po/LINGUAS's order.
std::span<const Language> All();
inline constexpr std::string_view kEnglish = "en";

// The shipped language closest to one request: a POSIX locale name
// ("de_DE.UTF-8", "pt_BR", "zh_CN.GB2312@x"), a browser tag ("ja-JP",
// "zh-Hans-CN", "pt-br") or a code. "" when none is shipped ("C", "POSIX",
// "sv_SE", "zh_TW").
std::string_view Match(std::string_view request);

// The first of the requests that matches, else English.
std::string_view FirstMatch(std::span<const std::string> requests);

// The desktop's requests in their order of precedence: LANGUAGE (a colon
// list, read only when a locale is named at all, as gettext does), then
// LC_ALL, LC_MESSAGES, LANG (the first one set). `getenv` is injected.
std::vector<std::string> SystemRequests(const char* (*getenv)(const char*));

// The row of `code` in All(), or -1.
int IndexOf(std::string_view code);

}  // namespace rf::Languages
