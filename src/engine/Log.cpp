/*
 * Passes each message to a single replaceable sink, which at first writes tagged lines to standard
 * error.
 */
#include "engine/Log.h"

#include <cstdio>

namespace rf::Log {

namespace {
Sink& CurrentSink() {
    // A function-local static, so logging works during static initialisation.
    static Sink sink = [](LogLevel level, std::string_view message) {
        const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
        // A string_view need not end in a null character, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
    };
    return sink;
}
}  // namespace

void SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}
void Info(std::string_view message) {
    CurrentSink()(LogLevel::Info, message);
}
void Warning(std::string_view message) {
    CurrentSink()(LogLevel::Warning, message);
}
void Error(std::string_view message) {
    CurrentSink()(LogLevel::Error, message);
}

}  // namespace rf::Log
