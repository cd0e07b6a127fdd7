/*
 * Runs timed changes of node position, node scale, group alpha or a plain float, and gives out
 * handles that own them. Each start method fills an Entry and passes it to Add, which cleans up
 * the numbers and returns a handle holding the entry's id. Update advances the entries, applies
 * eased values and fires completion callbacks. Killed and finished entries are only marked dead,
 * and Update erases them at its end. Callbacks may add tweens and so move the entries, which is
 * why the code works by index around them.
 */
#include "engine/scene/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace rf {

// One running tween. `node` and `group` are plain pointers, used only while `token` has not
// expired; `tied` tells an expired token from one that was never set. `from` is unknown until
// `started` is true, and `loops` of -1 means endless.
struct TweenRunner::Entry {
    uint64_t id = 0;
    Kind kind = Kind::Float;
    bool alive = true;
    bool started = false;
    Node* node = nullptr;
    CanvasGroup* group = nullptr;
    std::weak_ptr<const void> token;
    bool tied = false;
    float from[3] = {0, 0, 0};
    float to[3] = {0, 0, 0};
    float duration = 0;
    float delay = 0;
    float time = 0;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
    std::function<void(float)> set;
};

TweenHandle::TweenHandle(TweenHandle&& other) noexcept
    : _runner(std::move(other._runner)), _id(std::exchange(other._id, 0)) {}

TweenHandle& TweenHandle::operator=(TweenHandle&& other) noexcept {
    if (this != &other) {
        // The tween held so far is killed before the other one is taken over.
        Dispose();
        _runner = std::move(other._runner);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

TweenHandle::~TweenHandle() {
    // Dropping a handle stops its tween, so a caller must keep the handle for as long as the tween
    // should run.
    Dispose();
}

// Stops the tween where it is, without its end value or its completion callback. The lock fails
// once the runner is gone, so a handle may outlive it, and a second call does nothing.
void TweenHandle::Dispose() {
    if (auto runner = _runner.lock(); runner && _id != 0) {
        (*runner)->Kill(_id);
    }
    _runner.reset();
    _id = 0;
}

void TweenHandle::Complete() {
    if (auto runner = _runner.lock(); runner && _id != 0) {
        (*runner)->Finish(_id);
    }
}

bool TweenHandle::IsActive() const {
    auto runner = _runner.lock();
    if (!runner || _id == 0) {
        return false;
    }
    return (*runner)->IsAlive(_id);
}

// Handles reach the runner through this shared pointer, which dies with the runner and so tells
// them it is gone.
TweenRunner::TweenRunner() : _self(std::make_shared<TweenRunner*>(this)) {}
TweenRunner::~TweenRunner() = default;

TweenHandle TweenRunner::Add(Entry entry) {
    entry.id = _nextId++;
    // Negative, infinite and NaN times become 0, so Update's arithmetic stays finite; loop counts
    // of 0 or below -1 become 1.
    entry.duration = std::isfinite(entry.duration) ? std::max(0.0f, entry.duration) : 0.0f;
    entry.delay = std::isfinite(entry.delay) ? std::max(0.0f, entry.delay) : 0.0f;
    if (entry.loops == 0 || entry.loops < -1) {
        entry.loops = 1;
    }
    const uint64_t id = entry.id;
    _entries.push_back(std::move(entry));
    return TweenHandle(_self, id);
}

namespace {
template <class E>
void Common(E& e, float seconds, TweenOptions& options) {
    e.duration = seconds;
    e.delay = options.delay;
    e.loops = options.loops;
    e.loopType = options.loopType;
    e.ease = options.ease;
    e.onComplete = std::move(options.onComplete);
    if (options.owner != nullptr) {
        e.token = options.owner->LifetimeToken();
        e.tied = true;
    }
}
}  // namespace

TweenHandle TweenRunner::Move(Node& node, Vec3 to, float seconds, TweenOptions options) {
    Entry e;
    Common(e, seconds, options);
    e.kind = Kind::Move;
    e.node = &node;
    // Set after Common, so the target node's lifetime is the one that guards the pointer.
    e.token = node.LifetimeToken();
    e.tied = true;
    e.to[0] = to.x;
    e.to[1] = to.y;
    e.to[2] = to.z;
    return Add(std::move(e));
}

TweenHandle TweenRunner::Scale(Node& node, Vec2 to, float seconds, TweenOptions options) {
    Entry e;
    Common(e, seconds, options);
    e.kind = Kind::Scale;
    e.node = &node;
    e.token = node.LifetimeToken();
    e.tied = true;
    e.to[0] = to.x;
    e.to[1] = to.y;
    return Add(std::move(e));
}

TweenHandle TweenRunner::Fade(CanvasGroup& group, float to, float seconds, TweenOptions options) {
    Entry e;
    Common(e, seconds, options);
    e.kind = Kind::Fade;
    e.group = &group;
    e.token = group.GetNode().LifetimeToken();
    e.tied = true;
    e.to[0] = to;
    return Add(std::move(e));
}

TweenHandle TweenRunner::Float(float from, float to, float seconds, std::function<void(float)> set,
                               TweenOptions options) {
    Entry e;
    Common(e, seconds, options);
    e.kind = Kind::Float;
    e.set = std::move(set);
    e.from[0] = from;
    e.to[0] = to;
    e.started = true;  // the start value is given
    return Add(std::move(e));
}

bool TweenRunner::TargetAlive(const Entry& e) const {
    return !e.tied || !e.token.expired();
}

// Called once the delay is over, so the tween starts from where its target is then, not from where
// it was when the tween was added.
void TweenRunner::CaptureStart(Entry& e) {
    switch (e.kind) {
        case Kind::Move: {
            const Vec3 p = e.node->LocalPosition();
            e.from[0] = p.x;
            e.from[1] = p.y;
            e.from[2] = p.z;
            break;
        }
        case Kind::Scale: {
            const Vec2 s = e.node->LocalScale();
            e.from[0] = s.x;
            e.from[1] = s.y;
            break;
        }
        case Kind::Fade:
            e.from[0] = e.group->Alpha();
            break;
        case Kind::Float:
            break;
    }
    e.started = true;
}

// Takes an index because a setter can make _entries reallocate; after the setter has run, `e` may
// dangle and is not touched again.
void TweenRunner::Apply(std::size_t index, float f) {
    Entry& e = _entries[index];
    auto lerp = [&](int i) { return e.from[i] + (e.to[i] - e.from[i]) * f; };
    switch (e.kind) {
        case Kind::Move:
            e.node->SetLocalPosition({lerp(0), lerp(1), lerp(2)});
            break;
        case Kind::Scale:
            e.node->SetLocalScale({lerp(0), lerp(1)});
            break;
        // The group clamps; an overshooting curve simply rests at the edge.
        case Kind::Fade:
            e.group->SetAlpha(lerp(0));
            break;
        case Kind::Float:
            if (e.set) {
                // The setter may start tweens and so move the entries: it is
                // called from a local and put back by index.
                auto set = std::move(e.set);
                set(lerp(0));
                _entries[index].set = std::move(set);
            }
            break;
    }
}

TweenRunner::Entry* TweenRunner::FindEntry(uint64_t id) {
    for (auto& e : _entries) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

const TweenRunner::Entry* TweenRunner::FindEntry(uint64_t id) const {
    return const_cast<TweenRunner*>(this)->FindEntry(id);
}

bool TweenRunner::IsAlive(uint64_t id) const {
    const Entry* e = FindEntry(id);
    return e != nullptr && e->alive && TargetAlive(*e);
}

// Only marks the entry, since a callback can call this while Update is walking the list by index.
void TweenRunner::Kill(uint64_t id) {
    if (Entry* e = FindEntry(id); e != nullptr && e->alive) {
        e->alive = false;
        _dirty = true;
    }
}

void TweenRunner::Finish(uint64_t id) {
    std::size_t index = 0;
    while (index < _entries.size() && _entries[index].id != id) {
        ++index;
    }
    if (index == _entries.size() || !_entries[index].alive) {
        return;
    }
    Entry* e = &_entries[index];
    if (!TargetAlive(*e)) {
        e->alive = false;
        _dirty = true;
        return;
    }
    if (!e->started) {
        CaptureStart(*e);
    }
    // A yoyo of 2 loops has last loop 1, which runs backwards, so it finishes at its start value.
    // An endless tween finishes the loop it is in.
    const int lastLoop = e->loops < 0 ? e->loopsDone : e->loops - 1;
    const bool backwards = e->loopType == LoopType::Yoyo && lastLoop % 2 == 1;
    // Marked dead, with the callback moved out, before any outside code runs: a setter that
    // finishes or kills the same tween finds it dead, and the callback fires once.
    e->alive = false;
    _dirty = true;
    auto done = std::move(e->onComplete);
    Apply(index, backwards ? 0.0f : 1.0f);
    if (done) {
        done();
    }
}

void TweenRunner::Update(float dt) {
    const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    // Tweens started during this update begin with the next one.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (!e.alive) {
            continue;
        }
        if (!TargetAlive(e)) {
            e.alive = false;
            _dirty = true;
            continue;
        }
        float remaining = step;
        if (e.delay > 0.0f) {
            if (remaining < e.delay) {
                e.delay -= remaining;
                continue;
            }
            // What is left after the delay goes to the tween: a step of 0.5 over a delay of 0.2
            // advances it by 0.3.
            remaining -= e.delay;
            e.delay = 0.0f;
        }
        if (!e.started) {
            CaptureStart(e);
        }
        e.time += remaining;
        bool finished = false;
        // A long step can pass several loops: length 1, 3 loops and time 2.5 leave 2 loops done
        // and time 0.5, while time 3 finishes.
        while (e.time >= e.duration) {
            if (e.loops >= 0 && e.loopsDone + 1 >= e.loops) {
                finished = true;
                break;
            }
            ++e.loopsDone;
            if (e.duration <= 0.0f) {
                e.time = 0.0f;  // an endless tween of no length rests at its start
                break;
            }
            e.time -= e.duration;
        }
        if (finished) {
            const bool backwards = e.loopType == LoopType::Yoyo && e.loopsDone % 2 == 1;
            e.alive = false;
            _dirty = true;
            auto done = std::move(e.onComplete);
            // The end is applied directly rather than through the easing curve, so the target
            // lands on its end value.
            Apply(i, backwards ? 0.0f : 1.0f);
            if (done) {
                done();  // may add tweens: `e` is not used after this
            }
            continue;
        }
        const float t = e.duration > 0.0f ? e.time / e.duration : 0.0f;
        const bool backwards = e.loopType == LoopType::Yoyo && e.loopsDone % 2 == 1;
        // The time is flipped before easing, so the way back retraces the same curve: a quarter
        // into it, the value is the one from three quarters of the way out.
        Apply(i, EaseValue(e.ease, backwards ? 1.0f - t : t));
    }
    if (_dirty) {
        // Erasing waits until the walk is over, as removing entries earlier would shift the
        // indexes still to be visited.
        std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
        _dirty = false;
    }
}

std::size_t TweenRunner::ActiveCount() const {
    // Dead entries stay in the list until an Update ends, so the list's size alone would count too
    // many.
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [this](const Entry& e) { return e.alive && TargetAlive(e); }));
}

}  // namespace rf
