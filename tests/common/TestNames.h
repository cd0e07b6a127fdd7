#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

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

// A number as a case name: "2_5" for 2.5, "Minus3" for -3, "1e12" beyond
// six digits.
inline std::string NumberName(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, std::fabs(value) >= 1e7 ? "%.0e" : "%g", std::fabs(value));
    std::string name = value < 0 ? "Minus" : "";
    for (const char* p = buffer; *p != '\0'; ++p) name += *p == '.' ? '_' : (*p == '+' ? '\0' : *p);
    std::erase(name, '\0');
    return name;
}

}  // namespace rf::testing
