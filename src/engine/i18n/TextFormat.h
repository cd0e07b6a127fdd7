#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rf {

// One argument of Format: a text or a whole number.
class FormatArg {
public:
    FormatArg(std::string_view text) : _text(text) {}
    FormatArg(const char* text) : _text(text ? text : "") {}
    FormatArg(const std::string& text) : _text(text) {}
    template <std::integral T>
    FormatArg(T n) : _isNumber(true), _number(static_cast<int64_t>(n)) {}

    bool IsNumber() const { return _isNumber; }
    std::string_view Text() const { return _text; }
    int64_t Number() const { return _number; }

private:
    std::string_view _text;
    bool _isNumber = false;
    int64_t _number = 0;
};

// Fills a translated form's printf conversions: "%s" (a text), "%d"/"%i"/
// "%u" (with "l"/"ll"), "%%", and the positional "%2$s" a translation uses
// to reorder them. Forms are checked by `msgfmt --check` (c-format); here a
// conversion with no matching argument, of the wrong kind or unknown is
// written as it stands, so a broken catalogue shows a wrong text, never
// undefined behaviour. Appends to `out`, which keeps its memory.
void AppendFormat(std::string& out, std::string_view form, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view form, const Args&... args) {
    std::string out;
    AppendFormat(out, form, {FormatArg(args)...});
    return out;
}

}  // namespace rf
