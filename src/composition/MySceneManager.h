#pragma once

#include "control/ISceneManager.h"

namespace rf {

// Switches between the loading scene and the main scene. A request starts a
// load that the composition root carries out on the next frame; while it
// runs, and for the scene already shown, requests are dropped (not queued).
class MySceneManager final : public ISceneManager {
public:
    explicit MySceneManager(Scenes active = Scenes::LoadingScene) : _active(active) {}

    void LoadScene(Scenes scene, bool shouldFade, bool shouldChangeSceneMusic) override;
    // Same as LoadScene; returns whether a load was started.
    bool RequestLoad(Scenes scene);
    // The main scene built anew in place: no loading scene comes between.
    void RebuildMainScene() override;
    // The load under way rebuilds the main scene in place.
    bool IsRebuild() const { return _rebuild; }

    bool IsScene(Scenes scene) const { return _active == scene; }
    Scenes ActiveScene() const { return _active; }
    bool isSceneLoading() const { return _loading; }
    Scenes LoadingTarget() const { return _target; }
    // The root has replaced the scene: the load is done.
    void FinishLoad();

private:
    Scenes _active;
    Scenes _target = Scenes::LoadingScene;
    bool _loading = false;
    bool _rebuild = false;
};

}  // namespace rf
