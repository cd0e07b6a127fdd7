#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/AudioClip.h"

namespace rf {

// The game's clips by name, made once at start. Clips are shared so that
// whoever plays them (the sound manager's list) keeps them alive.
class ClipBank {
public:
    // Throws std::invalid_argument for an empty or already used name.
    void Add(std::string name, std::vector<int16_t> samples);
    // nullptr when there is no clip of that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    // In the order they were added.
    const std::vector<std::shared_ptr<const AudioClip>>& Clips() const { return _clips; }
    std::size_t Size() const { return _clips.size(); }

private:
    std::vector<std::shared_ptr<const AudioClip>> _clips;
};

}  // namespace rf
