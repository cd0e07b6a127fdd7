/*
 * Turns events and user properties into single-line JSON text. Both builders fill an ordered
 * object, so fields come out in the order they were inserted, and pass it to Dump for the final
 * text. They keep no state between calls.
 */
#include "control/analytics/AnalyticsLogLine.h"

#include <nlohmann/json.hpp>

namespace rf {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& line) {
    // Indent -1 keeps the whole object on one line. The replace handler substitutes U+FFFD for
    // broken UTF-8, where the default one would throw.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    text.push_back('\n');
    return text;
}

}  // namespace

std::string AnalyticsLogLine::Event(int64_t unixTime, std::string_view name,
                                    const std::vector<AnalyticsParam>& params) {
    // Made an object explicitly, because a default Json is null: an event without parameters gets
    // {}.
    Json values = Json::object();
    for (const auto& [key, value] : params) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            // A repeated name keeps its first position but takes the last value: level 1 followed
            // by level 2 is written once, as 2.
            values[key] = *i;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            values[key] = *s;
        } else if (const auto* d = std::get_if<double>(&value)) {
            // JSON has no NaN or infinity; the library writes such a double as null.
            values[key] = *d;
        }
    }
    Json line = Json::object();
    line["time"] = unixTime;
    line["event"] = std::string(name);
    line["params"] = std::move(values);
    return Dump(line);
}

std::string AnalyticsLogLine::UserProperties(int64_t unixTime,
                                             const std::map<std::string, AnalyticsValue>& properties) {
    Json values = Json::object();
    // Not a structured binding: clang before 16 cannot capture one.
    for (const auto& entry : properties) {
        const std::string& key = entry.first;
        const AnalyticsValue& value = entry.second;
        std::visit(
            [&values, &key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Only the branch matching the held type is compiled, so the plain assignment at
                // the end needs to suit just the remaining types.
                if constexpr (std::is_same_v<T, std::monostate>) {
                    values[key] = nullptr;
                } else if constexpr (std::is_same_v<T, LargeNumber>) {
                    values[key] = v.ToString();
                } else {
                    values[key] = v;
                }
            },
            value);
    }
    Json line = Json::object();
    line["time"] = unixTime;
    line["userProperties"] = std::move(values);
    return Dump(line);
}

}  // namespace rf
