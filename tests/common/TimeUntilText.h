#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace rf::test {

// The seconds of a time-until text as the game writes it ("in 1d 2h 3m",
// "in 2m 10s", "in 45s"); -1 for anything else (an empty text too).
inline int64_t SecondsOfTimeUntil(const std::string& text) {
    if (text.rfind("in ", 0) != 0) return -1;
    std::istringstream in(text.substr(3));
    int64_t total = 0;
    std::string part;
    bool any = false;
    while (in >> part) {
        if (part.size() < 2) return -1;
        const char unit = part.back();
        const std::string digits = part.substr(0, part.size() - 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
        const int64_t n = std::stoll(digits);
        switch (unit) {
            case 'd':
                total += n * 86400;
                break;
            case 'h':
                total += n * 3600;
                break;
            case 'm':
                total += n * 60;
                break;
            case 's':
                total += n;
                break;
            default:
                return -1;
        }
        any = true;
    }
    return any ? total : -1;
}

}  // namespace rf::test
