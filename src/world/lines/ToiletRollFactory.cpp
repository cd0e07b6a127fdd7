/*
 * Lends out pooled units and ticks those that are falling until they are done. A caller takes a
 * unit with Create and reports it to StartedFalling once it tips over; from then on Tick drives
 * it, and the unit returns itself to the pool.
 */
#include "world/lines/ToiletRollFactory.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace rf {

ToiletRollFactory::ToiletRollFactory(Node& poolParent, std::size_t initialSize, uint32_t seed)
    : _random(seed),
      _pool(poolParent, initialSize, [this](Node& parent) -> ToiletRollPresenter& { return Build(parent); }) {
    _falling.reserve(64);
}

ToiletRollPresenter& ToiletRollFactory::Build(Node& parent) {
    ToiletRollPresenter& roll = ToiletRollPresenter::Create(parent);
    roll.SetLookRandom(_random);
    roll.onSpecialTap = [this](ToiletRollPresenter& r) {
        if (_onTap) _onTap(r);
    };
    roll.onFellWithSpecialRoll = [this](ToiletRollPresenter& r) {
        if (_onFell) _onFell(r);
    };
    return roll;
}

ToiletRollPresenter& ToiletRollFactory::Create(Node& parent) {
    ToiletRollPresenter& roll = _pool.Spawn();
    roll.GetNode().SetParent(parent);
    return roll;
}

void ToiletRollFactory::StartedFalling(ToiletRollPresenter& roll) {
    // A unit disposed during its fall stays listed until the next Tick and may be spawned again
    // before then. A second entry would run its fall at double speed.
    if (std::find(_falling.begin(), _falling.end(), &roll) == _falling.end()) _falling.push_back(&roll);
}

void ToiletRollFactory::Tick(float dt) {
    for (std::size_t i = _falling.size(); i-- > 0;) {
        ToiletRollPresenter* roll = _falling[i];
        roll->Tick(dt);
        if (!roll->IsFalling()) {
            // Order does not matter, so the last entry fills the gap; the backward walk is already
            // past it.
            _falling[i] = _falling.back();
            _falling.pop_back();
        }
    }
}

void ToiletRollFactory::SetSpecialHandlers(std::function<void(ToiletRollPresenter&)> onTap,
                                           std::function<void(ToiletRollPresenter&)> onFell) {
    _onTap = std::move(onTap);
    _onFell = std::move(onFell);
}

}  // namespace rf
