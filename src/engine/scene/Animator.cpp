/*
 * Plays keyframe clips by turning elapsed time into property writes on nodes. Play picks a clip by
 * name, resolves each track's path to a node and poses the targets at once. Update then advances
 * the clock and goes through Sample, which evaluates the tracks and passes the values to
 * ApplyTrack. The target list runs parallel to the current clip's tracks, so a successful Play has
 * to rebuild it before sampling.
 */
#include "engine/scene/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"

namespace rf {

namespace {
uint8_t Channel(float v) {
    // Clamping comes first so that an out-of-range key cannot wrap around in the byte. Rounding is
    // to nearest: 0.5 gives 127.5 and so 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void ApplyTrack(Node& node, AnimatedProperty property, const std::array<float, 4>& v) {
    switch (property) {
        case AnimatedProperty::Position:
            node.SetLocalPosition(v[0], v[1]);
            break;
        case AnimatedProperty::Scale:
            node.SetLocalScale(Vec2{v[0], v[1]});
            break;
        case AnimatedProperty::Rotation:
            node.SetLocalRotation(v[0]);
            break;
        case AnimatedProperty::Alpha:
            if (auto* group = node.GetComponent<CanvasGroup>()) {
                group->SetAlpha(v[0]);
            } else if (auto* sprite = node.GetComponent<Sprite>()) {
                sprite->SetAlpha(v[0]);
            } else if (auto* text = node.GetComponent<Text>()) {
                // Text takes its alpha as part of the colour, so the current colour is read first
                // to keep r, g and b.
                Color c = text->GetColor();
                c.a = Channel(v[0]);
                text->SetColor(c);
            }
            break;
        case AnimatedProperty::Color: {
            const Color c{Channel(v[0]), Channel(v[1]), Channel(v[2]), Channel(v[3])};
            if (auto* sprite = node.GetComponent<Sprite>()) {
                sprite->SetColor(c);
            } else if (auto* text = node.GetComponent<Text>()) {
                text->SetColor(c);
            }
            break;
        }
        case AnimatedProperty::Active:
            node.SetActive(v[0] > 0.5f);
            break;
    }
}
}  // namespace

void Animator::AddClip(AnimationClip clip) {
    for (AnimationClip& c : _clips) {
        if (c.name == clip.name) {
            // Replacing in place keeps the indices of all clips, and with them _current, valid.
            c = std::move(clip);
            return;
        }
    }
    _clips.push_back(std::move(clip));
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(_clips.begin(), _clips.end(), [&](const AnimationClip& c) { return c.name == name; });
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].name != state) {
            continue;
        }
        _current = static_cast<int>(i);
        const AnimationClip& clip = _clips[i];
        // Targets are looked up when the state starts, not every frame.
        _targets.resize(clip.tracks.size());
        for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
            Node* node = clip.tracks[t].path.empty() ? &GetNode() : GetNode().Find(clip.tracks[t].path);
            // A path that matches nothing leaves a null target. Sample skips it and the other
            // tracks still play.
            _targets[t].node = node;
            // The raw pointer cannot tell that its node was deleted while the state runs; the
            // expired token can.
            _targets[t].token = node != nullptr ? node->LifetimeToken() : std::weak_ptr<const void>{};
        }
        // Only the lower end is clamped. Starting a looping 2 second clip at 1.5 sets 3 seconds,
        // which Sample wraps to 1.
        _time = std::max(0.0f, normalizedTime) * clip.length;
        _playing = true;
        Sample(_time);
        return true;
    }
    return false;
}

void Animator::Stop() {
    _playing = false;
}

std::string_view Animator::CurrentState() const {
    return _current < 0 ? std::string_view{} : std::string_view(_clips[static_cast<std::size_t>(_current)].name);
}

float Animator::NormalizedTime() const {
    if (_current < 0) {
        return 0.0f;
    }
    const float length = _clips[static_cast<std::size_t>(_current)].length;
    // A clip without length counts as finished, which also avoids dividing by zero.
    return length > 0 ? _time / length : 1.0f;
}

void Animator::Sample(float time) {
    if (_current < 0) {
        return;
    }
    const AnimationClip& clip = _clips[static_cast<std::size_t>(_current)];
    float local = time;
    if (clip.loop && clip.length > 0) {
        // Only the local copy is wrapped, so _time keeps counting rounds: at 5 seconds a 2 second
        // clip is sampled at 1, while NormalizedTime reports 2.5.
        local = std::fmod(time, clip.length);
    }
    // The second bound matters when AddClip has replaced the current clip with one that has more
    // tracks than Play resolved.
    for (std::size_t t = 0; t < clip.tracks.size() && t < _targets.size(); ++t) {
        if (Node* node = _targets[t].node; node != nullptr && !_targets[t].token.expired()) {
            ApplyTrack(*node, clip.tracks[t].property, clip.tracks[t].Sample(local));
        }
    }
}

void Animator::Update(float dt) {
    if (!_playing || _current < 0) {
        return;
    }
    const AnimationClip& clip = _clips[static_cast<std::size_t>(_current)];
    _time += dt * _speed;
    if (!clip.loop && _time >= clip.length) {
        // Pinned to the end so the last pose is exact: 0.9 plus a step of 0.2 on a 1 second clip
        // is sampled at 1.0, not 1.1.
        _time = clip.length;
        Sample(_time);
        _playing = false;
        return;
    }
    Sample(_time);
}

}  // namespace rf
