#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rf::testing {

// A readable name for a parameterised case from a text: its words joined in
// camel case, anything but letters and digits left out ("Collect 100 Cash"
// gives "Collect100Cash").
inline std::string TestName(std::string_view text) {
    std::string name;
    bool upper = true;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name.empty() ? std::string("Empty") : name;
}

// A text as a case name keeping what its signs say, for tables of formatted
// numbers, expressions and flags: signs are spelled ("-" is "Minus", "+"
// "Plus", "(" "Open", "!=" "NotEq"), a point inside a word or number, a colon, a comma and a run of
// spaces inside the text are "_", spaces before or after it "Space", a run of
// bytes beyond ASCII "NonAscii"; anything else but letters and digits is left
// out ("-2.5 K" gives "Minus2_5_K", "(1 + 2) * 3" "Open1_Plus_2Close_Times_3").
inline std::string SpelledName(std::string_view text) {
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::string name;
    const auto separate = [&name] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (space(c)) {
            const bool first = i == 0 || !space(text[i - 1]);
            std::size_t end = i;
            while (end < text.size() && space(text[end])) ++end;
            if (first && (i == 0 || end == text.size())) {
                if (!name.empty() && name.back() == '_') name.pop_back();
                name += "Space";
            } else if (first) {
                separate();
            }
            continue;
        }
        if (byte >= 0x80) {
            if (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80) name += "NonAscii";
            continue;
        }
        if (std::isalnum(byte) != 0) {
            name += c;
            continue;
        }
        switch (c) {
            case '-':
                name += "Minus";
                break;
            case '+':
                name += "Plus";
                break;
            case '*':
                name += "Times";
                break;
            case '/':
                name += "Over";
                break;
            case '(':
                name += "Open";
                break;
            case ')':
                name += "Close";
                break;
            case '<':
                name += "Less";
                break;
            case '>':
                name += "More";
                break;
            case '=':
                name += "Eq";
                break;
            case '!':
                if (i + 1 < text.size() && text[i + 1] == '=') name += "Not";
                break;
            case '@':
                name += "At";
                break;
            case '^':
                name += "Caret";
                break;
            case '%':
                name += "Percent";
                break;
            case '.':
                if (i > 0 && alnum(text[i - 1]) && i + 1 < text.size() && alnum(text[i + 1])) {
                    separate();
                } else {
                    name += "Point";
                }
                break;
            case ',':
            case ':':
            case '_':
                separate();
                break;
            default:
                break;
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? std::string("Empty") : name;
}

namespace detail {
inline std::string NumberName(double value, int digits) {
    std::string name = std::signbit(value) ? "Minus" : "";
    if (std::isnan(value)) return name + "NaN";
    if (std::isinf(value)) return name + "Inf";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, std::fabs(value));
    for (const char* p = buffer; *p != '\0'; ++p) {
        if (*p == '.') {
            name += '_';
        } else if (*p == '-') {
            name += "Minus";
        } else if (*p != '+' && !(*p == '0' && p > buffer && (p[-1] == '+' || p[-1] == '-'))) {
            name += *p;  // exponents lose their sign and leading zero: "1e+07" is "1e7"
        }
    }
    return name;
}
}  // namespace detail

// A number as a case name: "2_5" for 2.5, "Minus3" for -3 ("Minus0" for
// -0), "1e15" and "1eMinus9" in exponent form, "Inf" and "NaN". A float keeps
// its own seven digits ("0_9" for 0.9f, not the digits of its double).
template <class Number>
std::string NumberName(Number value) {
    return detail::NumberName(static_cast<double>(value), std::is_same_v<Number, float> ? 7 : 15);
}

// A large amount as a case name, its coefficient and its power of ten:
// "1_5e3" for 1.5 at magnitude 1, "7eMinus36" for 7 at magnitude -12.
template <class Amount>
std::string AmountName(const Amount& amount) {
    std::string name = NumberName(amount.coefficient);
    const long long power = 3LL * amount.magnitude;
    if (power != 0) name += (power < 0 ? "eMinus" : "e") + std::to_string(power < 0 ? -power : power);
    return name;
}

// A command line as a case name: a flag by its words, a value spelled, all
// joined by "_" ({"--data-dir=", "--seconds", "5"} gives
// "DataDir_Empty_Seconds_5"); no arguments at all give "NoArguments".
template <class Args>
std::string ArgsName(const Args& args) {
    std::string name;
    for (const auto& arg : args) {
        const std::string_view text(arg);
        if (!name.empty()) name += '_';
        if (text.size() > 2 && text.substr(0, 2) == "--") {
            const std::size_t equals = text.find('=');
            name += TestName(text.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2));
            if (equals != std::string_view::npos) name += "_" + SpelledName(text.substr(equals + 1));
        } else {
            name += SpelledName(text);
        }
    }
    return name.empty() ? std::string("NoArguments") : name;
}

// A command line written as one text, split at its spaces ("--frames 5"
// gives "Frames_5").
inline std::string CommandLineName(std::string_view line) {
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) args.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return ArgsName(args);
}

// The name generator for a table whose cases carry a `name` text.
struct ByName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return TestName(info.param.name);
    }
};

// The name generator for a table of plain numbers: "Prefix" and the number.
struct ByNumber {
    const char* prefix = "";
    template <class Info>
    std::string operator()(const Info& info) const {
        return prefix + NumberName(info.param);
    }
};

}  // namespace rf::testing
