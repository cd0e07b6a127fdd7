/*
 * Keeps still and animated pictures in two separate maps, so one name may stand in both; lookups
 * return pointers into the maps, which later registrations leave valid.
 */
#include "engine/scene/ArtRegistry.h"

namespace rf {

void ArtRegistry::Register(std::string name, Draw draw) {
    _pictures[std::move(name)] = std::move(draw);
}

void ArtRegistry::RegisterAnimated(std::string name, DrawAnimated draw, float keptPoseStep) {
    // A negative or NaN step fails the comparison and becomes 0, so -0.5 turns pose keeping off.
    _animated[std::move(name)] = Animated{std::move(draw), keptPoseStep > 0.0f ? keptPoseStep : 0.0f};
}

const ArtRegistry::Draw* ArtRegistry::Find(std::string_view name) const {
    auto it = _pictures.find(name);
    return it == _pictures.end() ? nullptr : &it->second;
}

const ArtRegistry::DrawAnimated* ArtRegistry::FindAnimated(std::string_view name) const {
    const Animated* entry = FindAnimatedEntry(name);
    return entry == nullptr ? nullptr : &entry->draw;
}

const ArtRegistry::Animated* ArtRegistry::FindAnimatedEntry(std::string_view name) const {
    // The map's transparent std::less<> takes the string_view without building a std::string.
    auto it = _animated.find(name);
    return it == _animated.end() ? nullptr : &it->second;
}

}  // namespace rf
