#pragma once

#include <string>
#include <string_view>

namespace rf {

// The few pieces of JSON the tool prints, appended to a line being built.
class JsonWriter {
public:
    // A quoted, escaped string. Bytes that are not valid UTF-8 are written as
    // the code point of the same value (\u0080 ... \u00ff), so the line stays
    // valid JSON whatever the text holds.
    static void AppendString(std::string& out, std::string_view text);

    // The shortest text that reads back as the same double. JSON has no NaN
    // or infinities: they are written as the strings "NaN", "Infinity" and
    // "-Infinity".
    static void AppendNumber(std::string& out, double value);
};

}  // namespace rf
