/*
 * Hands analytics calls to one sink kept in a file-level pointer, and does nothing while that
 * pointer is null. Event parameters are filtered by type into a new list first, which keeps the
 * caller's list untouched and the order unchanged.
 */
#include "state/AnalyticsManager.h"

namespace rf {

namespace {
IAnalyticsSink* g_sink = nullptr;

bool IsSendable(const AnalyticsValue& v) {
    return std::holds_alternative<int32_t>(v) || std::holds_alternative<std::string>(v) ||
           std::holds_alternative<double>(v);
}
}  // namespace

// The sink is borrowed, so it must outlive its installation; passing null switches sending off.
void AnalyticsManager::Install(IAnalyticsSink* sink) {
    g_sink = sink;
}

void AnalyticsManager::SetEventWith(std::string_view key) {
    if (g_sink) {
        g_sink->SendEvent(key, {});
    }
}

void AnalyticsManager::SetEventWithParams(std::string_view key, const std::vector<AnalyticsParam>& values) {
    if (!g_sink) {
        return;
    }
    std::vector<AnalyticsParam> sendable;
    sendable.reserve(values.size());
    for (const auto& p : values) {
        if (IsSendable(p.second)) {
            sendable.push_back(p);
        }
    }
    g_sink->SendEvent(key, sendable);
}

void AnalyticsManager::SetCustomUserProperties(const std::map<std::string, AnalyticsValue>& userData) {
    if (g_sink) {
        g_sink->SetUserProperties(userData);
    }
}

}  // namespace rf
