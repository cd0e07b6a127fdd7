#pragma once

#include <vector>

#include "control/ISceneManager.h"

namespace rf {

// Scene loads of the headless game are only recorded; the game that asks
// for one (a reload) is rebuilt by its owner.
class HeadlessSceneManager final : public ISceneManager {
public:
    void LoadScene(Scenes scene, bool, bool) override { _loads.push_back(scene); }
    const std::vector<Scenes>& Loads() const { return _loads; }

private:
    std::vector<Scenes> _loads;
};

}  // namespace rf
