#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AnimationClip.h"
#include "engine/scene/Component.h"

namespace rf {

class Node;

// Plays named clips (its states) on its node and the nodes below it. One
// state plays at a time; a clip that does not loop stops on its last frame.
class Animator : public Component {
public:
    void AddClip(AnimationClip clip);
    bool HasState(std::string_view name) const;
    // Starts a state from the given fraction of its length; false (and
    // nothing changes) when there is no such state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view state) const { return _playing && CurrentState() == state; }
    // The state last played, also after it stopped; empty before any.
    std::string_view CurrentState() const;
    // Seconds into the state over its length; beyond 1 for a looping clip
    // that went round (as the engine we imitate reports it).
    float NormalizedTime() const;
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Puts the current state's pose for `time` seconds on the targets.
    void Sample(float time);

    void Update(float dt) override;

private:
    struct Target {
        Node* node = nullptr;
        std::weak_ptr<const void> token;
    };
    std::vector<AnimationClip> _clips;
    std::vector<Target> _targets;  // one per track of the current clip
    int _current = -1;
    float _time = 0;
    float _speed = 1;
    bool _playing = false;
};

}  // namespace rf
