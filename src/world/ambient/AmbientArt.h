#pragma once

#include <string_view>

namespace rf {

class ArtRegistry;

// The ambient pieces' pictures: a window with its silhouettes, the soil
// under the last line with its burrow, the alligators and the mole.
namespace AmbientArt {
inline constexpr std::string_view kWindow = "ambient_window";
inline constexpr std::string_view kWindowBars = "ambient_window_bars";
inline constexpr std::string_view kShadow = "window_shadow";
inline constexpr std::string_view kSoil = "underground_soil";
inline constexpr std::string_view kBurrow = "underground_burrow";
inline constexpr std::string_view kAlligator = "alligator";
inline constexpr std::string_view kMole = "mole";

// The animations the stand-in skeletons know, with their lengths.
inline constexpr std::string_view kShadowAnimation = "animation";
inline constexpr float kShadowSeconds = 2.4f;
inline constexpr std::string_view kAlligatorAction = "action";
inline constexpr float kAlligatorSeconds = 7.0f;
inline constexpr std::string_view kMoleIdle = "idle";
inline constexpr float kMoleSeconds = 6.0f;

void Register(ArtRegistry& art);
}  // namespace AmbientArt

}  // namespace rf
