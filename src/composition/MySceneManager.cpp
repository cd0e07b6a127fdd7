/*
 * Holds one pending load at a time: RequestLoad records the target, and the active scene changes
 * only when FinishLoad runs.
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

void MySceneManager::FinishLoad() {
    if (!_loading) return;
    _active = _target;
    _loading = false;
}

}  // namespace rf
