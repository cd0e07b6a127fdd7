/*
 * Names and text colours shared by the code that registers the quest pictures and the view that
 * uses them.
 */
#pragma once

#include <string_view>

#include "engine/render/IRenderer.h"

namespace rf {

class ArtRegistry;

// The quest panel's pictures.
namespace QuestArt {
// Sprites find their drawing by these names, so registration and use must take the same constant.
inline constexpr std::string_view kPanel = "quest_panel";
inline constexpr std::string_view kBadge = "quest_badge";
inline constexpr std::string_view kBarBack = "quest_bar_back";
inline constexpr std::string_view kBarFill = "quest_bar_fill";

inline constexpr Color kNameText{255, 248, 225, 255};
inline constexpr Color kAmountText{62, 39, 35, 255};

void Register(ArtRegistry& art);
}  // namespace QuestArt

}  // namespace rf
