#pragma once

#include <string_view>

namespace rf {

class ArtRegistry;

// The special-roll panel's pictures: its round back and the three logos
// (green: double profit, blue: double speed, golden: cash).
namespace SpecialRollArt {

inline constexpr std::string_view kPanelBack = "special_panel_back";
inline constexpr std::string_view kGreenLogo = "special_logo_green";
inline constexpr std::string_view kBlueLogo = "special_logo_blue";
inline constexpr std::string_view kGoldenLogo = "special_logo_golden";

void Register(ArtRegistry& art);

}  // namespace SpecialRollArt
}  // namespace rf
