#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "state/AnalyticsManager.h"

namespace rf {

// The text of one analytics log line, line feed included:
//   {"time":1700000000,"event":"upgraded","params":{"new_level":3}}
//   {"time":1700000000,"userProperties":{"line_level":3,"shop_manager_hired":true}}
// Event parameters keep their order; only ints, texts and doubles are
// written, as the service would receive them. User properties are written
// as they are: a bool as true/false, an amount as its text, a missing value
// as null. Text that is not valid UTF-8 is repaired, never refused.
class AnalyticsLogLine {
public:
    static std::string Event(int64_t unixTime, std::string_view name, const std::vector<AnalyticsParam>& params);
    static std::string UserProperties(int64_t unixTime, const std::map<std::string, AnalyticsValue>& properties);
};

}  // namespace rf
