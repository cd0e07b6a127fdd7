/*
 * A request only records the target and raises the loading flag; the active scene changes in
 * FinishLoad.
 */
#include "composition/MySceneManager.h"

namespace rf {

void MySceneManager::LoadScene(Scenes scene, bool, bool) {
    RequestLoad(scene);
}

bool MySceneManager::RequestLoad(Scenes scene) {
    if (_loading || scene == _active) return false;
    _loading = true;
    _target = scene;
    return true;
}

// RequestLoad refuses the scene already active, so this sets the state itself.
void MySceneManager::RebuildMainScene() {
    if (_loading || _active != Scenes::MainScene) return;
    _loading = true;
    _rebuild = true;
    _target = Scenes::MainScene;
}

void MySceneManager::FinishLoad() {
    if (!_loading) return;
    _active = _target;
    _loading = false;
    _rebuild = false;
}

}  // namespace rf
