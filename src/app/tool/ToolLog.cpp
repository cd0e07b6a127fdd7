/*
 * Installs a log sink that drops Info messages and writes the rest, prefixed, one whole line at a
 * time.
 */
#include "app/tool/ToolLog.h"

#include <mutex>
#include <ostream>
#include <string>

#include "engine/Log.h"

namespace rf {

void LogGameWarningsTo(std::ostream& err, std::string_view command) {
    static std::mutex logMutex;
    // The prefix is a copy, so `command` may be a temporary.
    Log::SetSink([&err, prefix = std::string(command) + ": "](LogLevel level, std::string_view message) {
        if (level == LogLevel::Info) return;
        std::lock_guard lock(logMutex);
        err << prefix << message << '\n';
    });
}

}  // namespace rf
