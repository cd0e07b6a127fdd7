#pragma once

#include <functional>

#include "world/camera/Vec3f.h"

namespace rf {

// The rocket's side of a completed stage. The rocket's view fills these in;
// left empty, the panel still completes the stage (the camera then stays).
struct RocketStageHooks {
    // World position of stage picture `stage` (0 = the lowest).
    std::function<Vec3f(int stage)> stagePosition;
    // Shows or hides a stage's picture and scaffolding.
    std::function<void(int stage, bool show)> showOrHideStage;
    // The burst, sound and shake of finished stage `stage`; it also brings the
    // next stage back.
    std::function<void(int stage)> playStageCompleteEffect;
};

// What the quest panel reaches outside itself during a completion.
struct QuestPanelHooks {
    std::function<void()> playNewQuestSound;
    std::function<void()> playCompleteQuestSound;
    // Closes the popup on top, so the rocket can be seen.
    std::function<void()> forceCloseCurrentScreen;
    // Glides the camera to the height and blocks finger input meanwhile.
    std::function<void(Vec3f)> moveCameraTo;
    std::function<void()> unblockCamera;
    RocketStageHooks rocket;
};

}  // namespace rf
