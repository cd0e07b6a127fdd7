#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "numbers/LargeNumber.h"

namespace rf::RecordJson {

// The small JSON records kept beside the save (statistics, launches): amounts
// as [coefficient, magnitude] pairs, missing fields as their defaults, and a
// damaged field refused with its name. `record` names the file in errors.

using Json = nlohmann::json;

inline Json Amount(const LargeNumber& n) {
    return Json::array({n.coefficient, n.magnitude});
}

[[noreturn]] inline void Fail(const char* record, const std::string& field, const std::string& why) {
    throw std::runtime_error(std::string(record) + ": \"" + field + "\" " + why);
}

// The largest magnitude an amount of the game reaches (its cash's).
inline constexpr int32_t kMaxMagnitude = 10000;
// Seconds that fit the game's clock: no stored time or duration is longer.
inline constexpr double kMaxSeconds = static_cast<double>(std::numeric_limits<int32_t>::max());

inline LargeNumber ReadAmount(const char* record, const Json& doc, const char* key) {
    if (!doc.contains(key)) return {};
    const Json& v = doc[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number_integer())
        Fail(record, key, "is not a [coefficient, magnitude] pair");
    const double c = v[0].get<double>();
    if (!std::isfinite(c) || c < 0.0) Fail(record, key, "is not a finite amount of zero or more");
    const int64_t m = v[1].get<int64_t>();
    if (m < std::numeric_limits<int32_t>::min() || m > std::numeric_limits<int32_t>::max())
        Fail(record, key, "is out of range");
    // Normalised only when in reach, so a far-out magnitude cannot wrap.
    if (m > kMaxMagnitude + 100 || (c != 0.0 && LargeNumber::Fix(c, static_cast<int32_t>(m)).magnitude > kMaxMagnitude))
        Fail(record, key, "is beyond any amount the game reaches");
    if (m < -kMaxMagnitude - 100) return {};
    return LargeNumber::Fix(c, static_cast<int32_t>(m));
}

template <typename T>
T ReadNumber(const char* record, const Json& doc, const char* key) {
    if (!doc.contains(key)) return T{};
    const Json& v = doc[key];
    if (!v.is_number()) Fail(record, key, "is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0.0) Fail(record, key, "is not a finite number of zero or more");
    if constexpr (std::is_integral_v<T>) {
        if (d > static_cast<double>(std::numeric_limits<T>::max())) Fail(record, key, "is too large");
    }
    return v.get<T>();
}

// A number of zero or more up to `max`, the most the game can reach.
template <typename T>
T ReadUpTo(const char* record, const Json& doc, const char* key, double max) {
    const T v = ReadNumber<T>(record, doc, key);
    if (static_cast<double>(v) > max) Fail(record, key, "is beyond anything the game reaches");
    return v;
}

}  // namespace rf::RecordJson
