#pragma once

#include <string_view>

#include "engine/render/IRenderer.h"

namespace rf {

class ArtRegistry;
class Shapes;

// The pictures of the production lines: the six background bands (unlocked
// and locked), the conveyor's parts by line level, the worker with a skin
// per level, the three unit looks and their special look, the unlock sign,
// the upgrade control and the stock plate. Drawn in the picture's own box
// (centred, y up), so an artist could replace any of them by name.
namespace LineArt {

// Levels that have their own conveyor parts and worker skin; higher levels
// wear the last one.
inline constexpr int kLevels = 12;
inline constexpr int kBackgrounds = 6;

// Names: "line_bg_active_0".."_5", "line_bg_inactive_0".."_5";
// "line_belt1".., "line_frame1".., "line_push1".., "line_basket1..";
// the worker skeleton "line_worker" with skins "skin_1"..; units
// "roll_skin1".."roll_skin3" and "roll_special".
inline constexpr std::string_view kActiveBackground = "line_bg_active_";
inline constexpr std::string_view kInactiveBackground = "line_bg_inactive_";
inline constexpr std::string_view kBelt = "line_belt";
inline constexpr std::string_view kFrame = "line_frame";
inline constexpr std::string_view kPush = "line_push";
inline constexpr std::string_view kBasket = "line_basket";
inline constexpr std::string_view kWorker = "line_worker";
inline constexpr std::string_view kRoll = "roll_skin";
inline constexpr std::string_view kRollSpecial = "roll_special";
inline constexpr std::string_view kUnlockSign = "line_unlock_sign";
inline constexpr std::string_view kUpgradeButton = "line_upgrade_button";
// The line's upgrade control, and where its divider stands: this share of
// its width left of the middle.
inline constexpr float kUpgradeButtonWidth = 3.6f;
inline constexpr float kUpgradeDivider = 0.1f;
inline constexpr std::string_view kUpgradeArrow = "line_upgrade_arrow";
inline constexpr std::string_view kStockPlate = "line_stock_plate";
inline constexpr std::string_view kNumberPlaque = "line_number_plaque";

inline constexpr Color kMinionYellow{255, 213, 79, 255};
inline constexpr Color kMinionShade{249, 168, 37, 255};
inline constexpr Color kInk{62, 39, 35, 255};

void Register(ArtRegistry& art);

// A round yellow minion standing in a box of `height` (feet at y = -height/2),
// leaning by `lean` (-1..1) and with overalls of `overalls`; `eyes` 1 or 2.
void DrawMinion(Shapes& s, Vec2 size, Color overalls, int eyes, float lean, float armsUp);

}  // namespace LineArt
}  // namespace rf
