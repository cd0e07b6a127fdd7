/*
 * Stores drawing functions by name in two separate maps, one for still and one for animated
 * pictures, so a name may exist in both.
 */
#include "engine/scene/ArtRegistry.h"

namespace rf {

void ArtRegistry::Register(std::string name, Draw draw) {
    _pictures[std::move(name)] = std::move(draw);
}

void ArtRegistry::RegisterAnimated(std::string name, DrawAnimated draw) {
    _animated[std::move(name)] = std::move(draw);
}

const ArtRegistry::Draw* ArtRegistry::Find(std::string_view name) const {
    auto it = _pictures.find(name);
    // Map entries do not move, so this pointer stays valid when other names are registered later.
    return it == _pictures.end() ? nullptr : &it->second;
}

const ArtRegistry::DrawAnimated* ArtRegistry::FindAnimated(std::string_view name) const {
    auto it = _animated.find(name);
    return it == _animated.end() ? nullptr : &it->second;
}

}  // namespace rf
