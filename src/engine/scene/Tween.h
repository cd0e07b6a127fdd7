#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/Ease.h"
#include "engine/scene/Vec3.h"

namespace rf {

class CanvasGroup;
class Node;
class TweenRunner;

enum class LoopType {
    Restart,  // every loop runs from the start value again
    Yoyo,     // every other loop runs backwards
};

struct TweenOptions {
    Ease ease = Ease::OutQuad;
    // Seconds before the first loop; the start value is read when it ends.
    float delay = 0.0f;
    // Plays in all; -1 loops for ever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // Runs once after the last loop, with the end value in place.
    std::function<void()> onComplete{};
    // The tween also ends, silently, when this node is deleted (tweens of a
    // node or of its canvas group are tied to that node anyway).
    const Node* owner = nullptr;
};

// An owned tween: destroying or disposing the handle stops it where it is,
// without its completion callback. A handle may outlive its runner.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(const TweenHandle&) = delete;
    TweenHandle& operator=(const TweenHandle&) = delete;
    TweenHandle(TweenHandle&& other) noexcept;
    TweenHandle& operator=(TweenHandle&& other) noexcept;
    ~TweenHandle();

    void Dispose();
    // Jumps to the end value and runs the completion callback (an endless
    // tween jumps to the end of its current loop).
    void Complete();
    // True until the tween has completed or was stopped.
    bool IsActive() const;

private:
    friend class TweenRunner;
    TweenHandle(std::weak_ptr<TweenRunner*> runner, uint64_t id) : _runner(std::move(runner)), _id(id) {}
    std::weak_ptr<TweenRunner*> _runner;
    uint64_t _id = 0;
};

// Runs the tweens of a scene; the scene advances it between its update and
// late-update phases. Tweens may be started and stopped from inside any
// callback. Once its list has grown to its working size, Update allocates
// nothing.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Local position of `node` to `to` (z included).
    [[nodiscard]] TweenHandle Move(Node& node, Vec3 to, float seconds, TweenOptions options = {});
    [[nodiscard]] TweenHandle Scale(Node& node, Vec2 to, float seconds, TweenOptions options = {});
    // Alpha of a canvas group (the group's node owns the tween).
    [[nodiscard]] TweenHandle Fade(CanvasGroup& group, float to, float seconds, TweenOptions options = {});
    // Any value: `set` receives from…to along the curve.
    [[nodiscard]] TweenHandle Float(float from, float to, float seconds, std::function<void(float)> set,
                                    TweenOptions options = {});

    void Update(float dt);
    std::size_t ActiveCount() const;

private:
    friend class TweenHandle;
    enum class Kind { Move, Scale, Fade, Float };
    struct Entry;
    TweenHandle Add(Entry entry);
    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;
    bool IsAlive(uint64_t id) const;
    void Kill(uint64_t id);
    void Finish(uint64_t id);
    void Apply(std::size_t index, float fraction);
    void CaptureStart(Entry& e);
    bool TargetAlive(const Entry& e) const;

    std::vector<Entry> _entries;
    std::shared_ptr<TweenRunner*> _self;
    uint64_t _nextId = 1;
    bool _dirty = false;
};

}  // namespace rf
