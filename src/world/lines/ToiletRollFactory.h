#pragma once

#include <cstddef>
#include <functional>
#include <random>
#include <vector>

#include "engine/scene/Pool.h"
#include "world/lines/ToiletRollPresenter.h"

namespace rf {

class Node;

// Hands out the units of the lines from one pool and plays out the falls of
// the units that have left a queue (they return to the pool by themselves,
// also when their line view is gone).
class ToiletRollFactory {
public:
    // 30 units at start: six lines' queues.
    static constexpr std::size_t kInitialSize = 30;

    ToiletRollFactory(Node& poolParent, std::size_t initialSize = kInitialSize, uint32_t seed = 7);
    ToiletRollFactory(const ToiletRollFactory&) = delete;
    ToiletRollFactory& operator=(const ToiletRollFactory&) = delete;

    // A unit below `parent`.
    ToiletRollPresenter& Create(Node& parent);
    // The unit has started to fall; Tick plays it out.
    void StartedFalling(ToiletRollPresenter& roll);
    void Tick(float dt);

    // What a tap on a carried special roll does, and what happens when a
    // unit falls with one still on board.
    void SetSpecialHandlers(std::function<void(ToiletRollPresenter&)> onTap,
                            std::function<void(ToiletRollPresenter&)> onFell);

    std::size_t FallingCount() const { return _falling.size(); }
    ToiletRollPresenter::RollPool& GetPool() { return _pool; }

private:
    ToiletRollPresenter& Build(Node& parent);

    std::minstd_rand _random;
    std::function<void(ToiletRollPresenter&)> _onTap;
    std::function<void(ToiletRollPresenter&)> _onFell;
    ToiletRollPresenter::RollPool _pool;
    std::vector<ToiletRollPresenter*> _falling;
};

}  // namespace rf
