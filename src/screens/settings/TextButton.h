#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Button.h"
#include "engine/scene/NodeBuild.h"
#include "screens/art/UpgradePopupArt.h"

namespace rf {

// A warm button with a white label that shrinks to fit, on `panel`.
template <typename Label>
inline Button& MakeTextButton(Node& panel, std::string_view name, Vec2 at, Vec2 size, const Label& label) {
    Node& node = MakeChild(panel, name, at, size);
    node.AddComponent<Sprite>(std::string(UpgradePopupArt::kButton));
    Button& button = node.AddComponent<Button>();
    Text& text =
        MakeLabel(node, "Label", {0, 2}, {size.x - 20, size.y - 14}, 36, {255, 255, 255, 255}, TextAlign::Center);
    text.SetShrinkToFit(true);
    text.SetText(label);
    return button;
}

}  // namespace rf
