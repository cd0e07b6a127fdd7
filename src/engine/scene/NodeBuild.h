#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"

namespace rf {

// The three shapes most views are built from: a sized child, a picture and
// a label, placed in the parent's units.
inline Node& MakeChild(Node& parent, std::string_view name, Vec2 at, Vec2 size) {
    Node& node = parent.CreateChild(std::string(name));
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    return node;
}

inline Node& MakePicture(Node& parent, std::string_view name, std::string_view art, Vec2 at, Vec2 size,
                         Color tint = {255, 255, 255, 255}) {
    Node& node = MakeChild(parent, name, at, size);
    node.AddComponent<Sprite>(std::string(art)).SetColor(tint);
    return node;
}

inline Text& MakeLabel(Node& parent, std::string_view name, Vec2 at, Vec2 size, float fontSize, Color color,
                       TextAlign align = TextAlign::Center) {
    Text& text = MakeChild(parent, name, at, size).AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(align);
    return text;
}

}  // namespace rf
