#pragma once

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/NodeBuild.h"
#include "screens/art/HudArt.h"

namespace rf::LaunchLook {

// The launch's popups share the quest card's warm look.
inline constexpr Color kInk{93, 52, 24, 255};
inline constexpr Color kAmount{230, 120, 0, 255};
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kGreen{67, 160, 71, 255};

// A green pill with its caption (the child "Text"): a text, or a Msg
// translated again when the language changes.
template <typename Caption>
inline Button& Pill(Node& parent, const char* name, Vec2 at, Vec2 size, float font, const Caption& caption) {
    Node& node = MakeChild(parent, name, at, size);
    node.AddComponent<Sprite>(std::string(HudArt::kPillButton)).SetColor(kGreen);
    MakeLabel(node, "Text", {0, 4.0f}, {size.x - 20.0f, size.y}, font, kWhite).SetText(caption);
    return node.AddComponent<Button>();
}

}  // namespace rf::LaunchLook
