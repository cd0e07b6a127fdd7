/*
 * Plays named animations of fixed length one after another on a single track and draws the pose
 * for the moment reached. SetAnimation and AddAnimation refuse names that were not defined
 * beforehand; otherwise they fill _current and _queue. Update moves _trackTime along, announces
 * ends and hands over to the queue, and Draw reads the same state to pick the pose. A negative
 * _trackTime means the current animation is still waiting to start.
 */
#include "engine/scene/SpineAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/PictureCache.h"
#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace rf {

void SpineAnimation::DefineAnimation(std::string name, float duration) {
    const int existing = Find(name);
    if (existing >= 0) {
        // Changing the length in place keeps the indexes held by the track valid. Start times of
        // entries already queued came from the old length and do not move.
        _animations[static_cast<std::size_t>(existing)].duration = duration;
        return;
    }
    _animations.push_back({std::move(name), duration});
}

int SpineAnimation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < _animations.size(); ++i) {
        if (_animations[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SpineAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    const int index = Find(name);
    if (track != 0 || index < 0) {
        return false;
    }
    _queue.clear();
    _current = {index, loop, 0};
    _trackTime = 0;
    return true;
}

bool SpineAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const int index = Find(name);
    if (track != 0 || index < 0) {
        return false;
    }
    if (_current.animation < 0 && _queue.empty()) {
        // Nothing to follow: it starts after its delay from now.
        _current = {index, loop, 0};
        // The wait is kept as negative track time: a delay of 0.5 starts at -0.5 and Update counts
        // up to 0. With no earlier animation to overlap, a negative delay becomes 0.
        _trackTime = -std::max(0.0f, delay);
        return true;
    }
    const Entry& before = _queue.empty() ? _current : _queue.back();
    const float previous = _animations[static_cast<std::size_t>(before.animation)].duration;
    // Stored as seconds into the entry before. After a 2 s animation, delay 0 gives 2.0, -0.5
    // gives 1.5 and cuts off its tail, and -3 is held at 0.
    _queue.push_back({index, loop, delay > 0 ? delay : std::max(0.0f, previous + delay)});
    return true;
}

void SpineAnimation::ClearTrack(int track) {
    if (track != 0) {
        return;
    }
    _queue.clear();
    // The default index of -1 marks the track as empty, both for Update and for the next
    // AddAnimation.
    _current = {};
    _trackTime = 0;
}

std::string_view SpineAnimation::CurrentAnimation() const {
    if (_current.animation < 0 || _trackTime < 0) {
        return {};
    }
    return _animations[static_cast<std::size_t>(_current.animation)].name;
}

bool SpineAnimation::IsLooping() const {
    return _current.animation >= 0 && _current.loop;
}

void SpineAnimation::Update(float dt) {
    if (_current.animation < 0) {
        return;
    }
    float remaining = dt * _timeScale;
    // Several ends can fall into one long frame; each is announced.
    while (remaining > 0 && _current.animation >= 0) {
        const float duration = _animations[static_cast<std::size_t>(_current.animation)].duration;
        const float before = _trackTime;
        float stop = before + remaining;
        if (!_queue.empty() && _queue.front().delay < stop) {
            // Go no further than the handover. If its time has already passed, as behind a loop
            // that has run for a while, stop equals `before` and the switch comes without
            // advancing.
            stop = std::max(before, _queue.front().delay);
        }
        // The next end of a loop (or of the animation) after `before`.
        float end = duration;
        if (_current.loop && duration > 0 && before >= 0) {
            // Adding 1 to the floor finds the following end even when `before` sits exactly on
            // one, so no end is announced twice. With length 0.5, track time 0.4 and 1.2 s to
            // spend, the ends at 0.5, 1.0 and 1.5 are announced and the track stops at 1.6.
            end = (std::floor(before / duration) + 1.0f) * duration;
        }
        if (duration > 0 && before < end && end <= stop && (before >= 0 || end > 0)) {
            // Time is settled before the call because the listener may set another animation,
            // which then gets the rest of the frame.
            _trackTime = end;
            remaining -= end - before;
            if (_onComplete) {
                _onComplete(_animations[static_cast<std::size_t>(_current.animation)].name);
            }
            if (_current.animation < 0) {
                return;  // the listener cleared the track
            }
            continue;
        }
        remaining -= stop - before;
        _trackTime = stop;
        if (!_queue.empty() && _queue.front().delay <= _trackTime) {
            _current = _queue.front();
            _queue.erase(_queue.begin());
            _trackTime = 0;
            continue;
        }
        break;
    }
}

namespace {

// One pose of a kept picture, drawn into the renderer's image.
class PoseSource final : public PictureSource {
public:
    PoseSource(const ArtRegistry::DrawAnimated& draw, Vec2 size, Color tint, const ArtPose& pose)
        : _draw(draw), _size(size), _tint(tint), _pose(pose) {}
    void DrawPicture(Shapes& shapes) override { _draw(shapes, shapes.Transform(), _size, _tint, 1.0f, _pose); }

private:
    const ArtRegistry::DrawAnimated& _draw;
    Vec2 _size;
    Color _tint;
    const ArtPose& _pose;
};

}  // namespace

void SpineAnimation::Draw(DrawContext& context) {
    const Node& node = GetNode();
    const Vec2 size = node.Size();
    // A crowd walks off the screen's sides and the camera scrolls away
    // from it: skip what cannot show before any drawing work.
    if (ArtOffScreen(context, node.RectMin(), size)) return;
    const Affine2 transform = ArtTransform(context, node.RectMin(), size, false, false);
    context.shapes.SetTransform(transform);
    const float alpha = context.alpha * static_cast<float>(_color.a) / 255.0f;
    context.shapes.SetAlpha(alpha);
    const ArtRegistry::Animated* entry = context.art != nullptr ? context.art->FindAnimatedEntry(_skeleton) : nullptr;
    if (entry == nullptr) {
        DrawMissingArt(context.shapes, size);
        return;
    }
    float time = std::max(0.0f, _trackTime);
    if (_current.animation >= 0) {
        const float duration = _animations[static_cast<std::size_t>(_current.animation)].duration;
        if (_current.loop && duration > 0) {
            time = std::fmod(time, duration);
        } else {
            time = std::min(time, duration);  // a finished animation holds its last pose
        }
    }
    Color tint = _color;
    tint.a = 255;
    const ArtPose pose{CurrentAnimation(), time, _skin};
    if (entry->keptPoseStep > 0.0f) {
        // Rounding down lets moments within one step share a picture: with a step of 0.125, time
        // 0.4 is step 3 and is drawn as 0.375.
        const float step = std::floor(time / entry->keptPoseStep);
        const ArtPose kept{pose.animation, step * entry->keptPoseStep, pose.skin};
        // Faded poses are drawn directly, since the key holds no alpha and PoseSource draws at
        // full opacity.
        if (alpha >= 1.0f) {
            const std::hash<std::string_view> hash;
            uint64_t key = MixKey(hash(_skeleton), hash(kept.animation));
            key = MixKey(key, hash(kept.skin));
            key = MixKey(key, static_cast<uint64_t>(static_cast<int64_t>(step)));
            key = MixKey(key, (uint64_t{tint.r} << 16) | (uint64_t{tint.g} << 8) | tint.b);
            key = MixKey(key, (FloatBits(size.x) << 32) | FloatBits(size.y));
            key = MixKey(key, (FloatBits(transform.a) << 32) | FloatBits(transform.b));
            key = MixKey(key, (FloatBits(transform.c) << 32) | FloatBits(transform.d));
            // Half the box again all round, as ArtOffScreen allows for.
            const float grow = std::max(size.x, size.y) * 0.5f;
            PoseSource source(entry->draw, size, tint, kept);
            if (context.renderer.DrawPicture(key, transform, {size.x * 0.5f + grow, size.y * 0.5f + grow}, source))
                return;
        }
        entry->draw(context.shapes, transform, size, tint, alpha, kept);
        return;
    }
    entry->draw(context.shapes, transform, size, tint, alpha, pose);
}

}  // namespace rf
