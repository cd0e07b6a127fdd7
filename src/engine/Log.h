#pragma once

#include <functional>
#include <string_view>

namespace rf {

enum class LogLevel { Info, Warning, Error };

// Development log. The program chooses where lines go; by default they go to
// standard error. Never pass secrets here.
namespace Log {
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetSink(Sink sink);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
}  // namespace Log

}  // namespace rf
