/*
 * Keeps a window's size and position in a small JSON file and judges whether a remembered position
 * can still be used. Load reads the file through SafeFile, checks each number with ReadInt and
 * hands back either a complete placement, nothing, or nothing with an error text. Save writes the
 * same keys, so what it stores within the limits comes back unchanged. IsReachableOn works on the
 * numbers alone, against the display areas its caller passes in.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ReadLimits.h"
#include "engine/SafeFile.h"

namespace rf {

namespace {

// The strip along the window's top that must stay on a display.
constexpr int kGrabHeight = 40;
// Of that strip, this much width must show; a narrower window must show its whole width.
constexpr int kGrabWidth = 100;
// A few numbers; anything longer is not a placement file.
constexpr std::size_t kMaxFileBytes = ReadLimits::kWindow;

// Returns an error text, empty on success. A missing key is also a success and leaves `out` unset,
// so the caller decides which keys are required.
std::string ReadInt(const nlohmann::json& doc, const char* key, int low, int high, std::optional<int>& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return {};
    // A number written with a fraction, such as 450.0, is refused here too.
    if (!it->is_number_integer()) return std::string("'") + key + "' is not a whole number";
    // An unsigned number beyond the signed range would wrap when read as one.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(high))
        return std::string("'") + key + "' is " + std::to_string(it->get<unsigned long long>()) + ", outside " +
               std::to_string(low) + " to " + std::to_string(high);
    const auto value = it->get<long long>();
    if (value < low || value > high)
        return std::string("'") + key + "' is " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
               std::to_string(high);
    out = static_cast<int>(value);
    return {};
}

}  // namespace

bool WindowPlacement::IsReachableOn(std::span<const Area> displays) const {
    if (!x || !y) return false;
    for (const Area& d : displays) {
        // Without overlap, right - left comes out zero or negative and fails the test below. On a
        // display from 0 to 1920, a 450 wide window at x = 1820 shows 100 points and passes; at
        // 1821 it fails.
        const int left = std::max(*x, d.x), right = std::min(*x + width, d.x + d.w);
        // With the display's top at 0, y = -20 leaves 20 of the 40 points and passes; y = -21 does
        // not.
        const int top = std::max(*y, d.y), bottom = std::min(*y + kGrabHeight, d.y + d.h);
        if (right - left >= std::min(kGrabWidth, width) && bottom - top >= kGrabHeight / 2) return true;
    }
    return false;
}

WindowPlacementLoad WindowPlacementFile::Load(const std::filesystem::path& file) {
    WindowPlacementLoad result;
    const FileReadResult read = SafeFile::Read(file.string(), kMaxFileBytes);
    if (read.status == FileReadResult::Status::Missing) return result;
    if (read.status == FileReadResult::Status::Error) {
        result.error = read.error;
        return result;
    }
    // The false turns exceptions off: broken JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = file.string() + ": not a JSON object";
        return result;
    }
    std::optional<int> width, height, x, y;
    const int side = WindowPlacement::kMaxSide, offset = WindowPlacement::kMaxOffset;
    // All four keys are read before the loop starts; the first problem in this order is the one
    // reported.
    for (const std::string& problem : {ReadInt(doc, "width", WindowPlacement::kMinWidth, side, width),
                                       ReadInt(doc, "height", WindowPlacement::kMinHeight, side, height),
                                       ReadInt(doc, "x", -offset, offset, x), ReadInt(doc, "y", -offset, offset, y)}) {
        if (!problem.empty()) {
            result.error = file.string() + ": " + problem;
            return result;
        }
    }
    if (!width || !height) {
        result.error = file.string() + ": 'width' and 'height' are both needed";
        return result;
    }
    WindowPlacement placement;
    placement.width = *width;
    placement.height = *height;
    // A position counts only whole.
    if (x && y) {
        placement.x = x;
        placement.y = y;
    }
    result.placement = placement;
    return result;
}

std::string WindowPlacementFile::Save(const std::filesystem::path& file, const WindowPlacement& placement) {
    nlohmann::json doc{{"width", placement.width}, {"height", placement.height}};
    if (placement.x && placement.y) {
        doc["x"] = *placement.x;
        doc["y"] = *placement.y;
    }
    const FileWriteResult written = SafeFile::WriteAtomically(file.string(), doc.dump() + "\n");
    if (!written.replaced) return written.error;
    return {};
}

}  // namespace rf
