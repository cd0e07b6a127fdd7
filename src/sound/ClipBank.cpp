/*
 * Stores named clips in a list and looks them up by a linear scan, sharing ownership with the
 * caller.
 */
#include "sound/ClipBank.h"

#include <stdexcept>

namespace rf {

void ClipBank::Add(std::string name, std::vector<int16_t> samples) {
    if (name.empty()) {
        throw std::invalid_argument("a clip needs a name");
    }
    // Find stops at the first match, so a second clip of this name could not be reached by name.
    if (Find(name) != nullptr) {
        throw std::invalid_argument("clip \"" + name + "\" was added twice");
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    _clips.push_back(std::move(clip));
}

std::shared_ptr<const AudioClip> ClipBank::Find(std::string_view name) const {
    for (const auto& clip : _clips) {
        if (clip->name == name) return clip;
    }
    return nullptr;
}

}  // namespace rf
