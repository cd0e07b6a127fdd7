/*
 * Rebuilds the picture's name from base and level in one buffer, reserved with twelve spare
 * characters, enough for an int's digits, and gives it to the sprite.
 */
#include "world/lines/CatwalkElementHelper.h"

#include "engine/scene/Sprite.h"
#include "numbers/StringBuilderExtensions.h"

namespace rf {

CatwalkElementHelper::CatwalkElementHelper(Sprite& sprite, std::string_view spriteBaseName)
    : _sprite(&sprite), _base(spriteBaseName) {
    _name.reserve(_base.size() + 12);
}

void CatwalkElementHelper::SetSpriteByLevel(int level) {
    _name.assign(_base);
    StringBuilderExtensions::ConvertAndAppend(_name, level);
    if (_sprite != nullptr) _sprite->SetArt(_name);
}

}  // namespace rf
