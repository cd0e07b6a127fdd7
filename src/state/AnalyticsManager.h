#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "numbers/LargeNumber.h"

namespace rf {

// A parameter value as callers hand it in. Only ints, texts and doubles are
// sent; anything else (a LargeNumber price, a missing value) is left out.
using AnalyticsValue = std::variant<std::monostate, int32_t, std::string, double, bool, LargeNumber>;
using AnalyticsParam = std::pair<std::string, AnalyticsValue>;

// Where events go: a log file in the game, a recorder in tests.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
    virtual void SetUserProperties(const std::map<std::string, AnalyticsValue>& properties) = 0;
};

// The static analytics bridge. With no sink installed, events are dropped.
class AnalyticsManager {
public:
    static void Install(IAnalyticsSink* sink);
    static void SetEventWith(std::string_view key);
    static void SetEventWithParams(std::string_view key, const std::vector<AnalyticsParam>& values);
    static void SetCustomUserProperties(const std::map<std::string, AnalyticsValue>& userData);
};

}  // namespace rf
