#pragma once

#include "world/ambient/AmbientRandom.h"

namespace rf {

class AlligatorHelper;
class AnimalPresenter;
class IEffectPlayer;
class Node;
class Scene;
class UndergroundPresenter;
class WindowPresenter;

// The ambient pieces placed in the world: a window in the warehouse's back
// wall with its silhouettes, and the underground below the last line with
// its sleeping alligators and a mole. The underground follows the last line
// down as lines are built.
class AmbientViews {
public:
    // Where the window stands: the brick wall under the warehouse's floor.
    static constexpr float kWindowX = -0.6f;
    static constexpr float kWindowY = -2.85f;
    static constexpr int kWindowOrder = 40;

    AmbientViews(Scene& scene, IEffectPlayer& effects, const AmbientRandom& random);
    AmbientViews(const AmbientViews&) = delete;
    AmbientViews& operator=(const AmbientViews&) = delete;

    // Once a frame; cheap when nothing moved.
    void Update(int lineCount);

    Node& Window() { return *_window; }
    Node& Underground() { return *_underground; }
    WindowPresenter& WindowShadow() { return *_windowPresenter; }
    UndergroundPresenter& Alligators() { return *_undergroundPresenter; }
    AlligatorHelper& Alligator(int index) { return *_alligators[index]; }
    AnimalPresenter& Mole() { return *_mole; }

private:
    Node* _window = nullptr;
    Node* _underground = nullptr;
    WindowPresenter* _windowPresenter = nullptr;
    UndergroundPresenter* _undergroundPresenter = nullptr;
    AlligatorHelper* _alligators[2] = {};
    AnimalPresenter* _mole = nullptr;
    int _lineCount = -1;
};

}  // namespace rf
