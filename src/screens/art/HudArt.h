#pragma once

#include <string_view>

namespace rf {

class ArtRegistry;

// The pictures of the head-up display, the booster, welcome-back and info
// popups and the test video, by name. Colours follow the world's palette:
// warm browns and gold on a blue sky.
namespace HudArt {

inline constexpr std::string_view kHeader = "hud_header";
inline constexpr std::string_view kWallet = "hud_wallet";
inline constexpr std::string_view kIncome = "hud_income";
inline constexpr std::string_view kCoin = "hud_coin";
inline constexpr std::string_view kRoundButton = "hud_round_button";
inline constexpr std::string_view kBoosterIcon = "hud_booster_icon";
inline constexpr std::string_view kGear = "hud_gear";
// A pill-shaped button, coloured by the sprite's tint.
inline constexpr std::string_view kPillButton = "hud_pill_button";
inline constexpr std::string_view kBarFrame = "hud_bar_frame";
// A bar's fill, coloured by the sprite's tint.
inline constexpr std::string_view kBarFill = "hud_bar_fill";
inline constexpr std::string_view kClock = "hud_clock";
inline constexpr std::string_view kCoinPile = "hud_coin_pile";
inline constexpr std::string_view kInfoBadge = "hud_info_badge";
inline constexpr std::string_view kVideoScreen = "video_screen";
inline constexpr std::string_view kVideoSky = "video_sky";
inline constexpr std::string_view kVideoRocket = "video_rocket";
inline constexpr std::string_view kVideoBars = "video_bars";
// A dark translucent rounded box for texts over the video.
inline constexpr std::string_view kVideoChip = "video_chip";
inline constexpr std::string_view kVideoClose = "video_close";

void Register(ArtRegistry& art);

}  // namespace HudArt

}  // namespace rf
