/*
 * Replaces the log sink with one that copies each message into a list, so that tests can count or
 * read it. The sink is shared, so overlapping captures would displace each other.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace rf::testing {

// Collects log lines while alive; afterwards lines go to standard error again.
class TestLogCapture {
public:
    TestLogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            lines.push_back({level, std::string(message)});
        });
    }
    ~TestLogCapture() {
        Log::SetSink([](LogLevel, std::string_view message) {
            // A string_view need not end in a null character, so the length is passed along.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
    }
    // The sink holds this object's address, so a copy would not receive lines.
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) {
            n += l.level == level ? 1 : 0;
        }
        return n;
    }
};

}  // namespace rf::testing
