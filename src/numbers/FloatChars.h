#pragma once

#include <cstdint>
#include <cstring>

namespace rf {

// Text forms of floating-point values with std::to_chars's exact results, on
// standard libraries that lack its floating-point overloads (the browser
// build's). Where the library has them, they are used; the fallback is
// compiled everywhere so it is tested against them.
//
// Each writes into [first, last) without a terminator and returns the end;
// the buffer must hold the result (48 characters hold every float and any
// double that is not written in fixed form).
namespace floatchars {

// std::to_chars(first, last, value): the shortest form that reads back as
// the same float, fixed or scientific, whichever is shorter.
char* Shortest(char* first, char* last, float value);
// std::to_chars(first, last, value, std::chars_format::fixed).
char* ShortestFixed(char* first, char* last, float value);
// std::to_chars(first, last, value, std::chars_format::fixed, precision).
char* Fixed(char* first, char* last, double value, int precision);
// std::to_chars(first, last, value, std::chars_format::scientific, precision).
char* Scientific(char* first, char* last, double value, int precision);
// std::from_chars for a double in [first, last); returns the end of what was
// read (first when nothing was).
const char* Parse(const char* first, const char* last, double& value);

// The fallback, for the tests.
namespace fallback {
char* Shortest(char* first, char* last, float value);
char* ShortestFixed(char* first, char* last, float value);
char* Fixed(char* first, char* last, double value, int precision);
char* Scientific(char* first, char* last, double value, int precision);
const char* Parse(const char* first, const char* last, double& value);
}  // namespace fallback

}  // namespace floatchars

// std::bit_cast, which not every standard library has yet.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace rf
