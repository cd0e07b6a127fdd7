#pragma once

#include <string>
#include <string_view>

namespace rf {

class Sprite;

// A conveyor part whose picture follows the line's level: the picture named
// by its base name followed by the level in decimal ("line_belt3").
class CatwalkElementHelper {
public:
    CatwalkElementHelper() = default;
    CatwalkElementHelper(Sprite& sprite, std::string_view spriteBaseName);

    void SetSpriteByLevel(int level);
    const std::string& SpriteName() const { return _name; }

private:
    Sprite* _sprite = nullptr;
    std::string _base;
    std::string _name;
};

}  // namespace rf
