#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"

namespace rf {

// A stand-in for a skeletal animation runtime: a character whose named
// animations (each just a length) play on track 0, one after another, and
// whose picture is the animated art named after the skeleton, drawn for the
// current animation, time and skin.
class SpineAnimation : public Component {
public:
    explicit SpineAnimation(std::string skeleton = {}) : _skeleton(std::move(skeleton)) {}

    const std::string& Skeleton() const { return _skeleton; }
    // Makes an animation known, with its length in seconds.
    void DefineAnimation(std::string name, float duration);
    bool HasAnimation(std::string_view name) const { return Find(name) >= 0; }

    // Replaces what track 0 plays, at once, dropping the queue. False (and
    // nothing changes) for another track or an unknown animation.
    bool SetAnimation(int track, std::string_view name, bool loop);
    // Queues an animation after the current or last queued one. A positive
    // delay counts from the start of the one before; zero or less, from its
    // end (plus the delay).
    bool AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);

    // Empty when nothing plays.
    std::string_view CurrentAnimation() const;
    bool IsLooping() const;
    // Seconds the current animation has played (counts past its length
    // when looping).
    float TrackTime() const { return _trackTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    void SetSkin(std::string_view skin) { _skin.assign(skin); }
    const std::string& Skin() const { return _skin; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // Called with the animation's name each time it reaches its end (every
    // loop of a looping one).
    void SetCompleteListener(std::function<void(std::string_view)> listener) { _onComplete = std::move(listener); }

    void Update(float dt) override;
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    struct Animation {
        std::string name;
        float duration = 0;
    };
    struct Entry {
        int animation = -1;
        bool loop = false;
        float delay = 0;  // seconds into the previous entry at which this one starts
    };
    int Find(std::string_view name) const;

    std::string _skeleton;
    std::string _skin;
    std::vector<Animation> _animations;
    Entry _current;
    std::vector<Entry> _queue;
    float _trackTime = 0;
    float _timeScale = 1;
    Color _color{255, 255, 255, 255};
    std::function<void(std::string_view)> _onComplete;
};

}  // namespace rf
