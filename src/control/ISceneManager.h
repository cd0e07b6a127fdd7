#pragma once

#include <cstdint>
#include <string_view>

namespace rf {

enum class Scenes : int32_t {
    LoadingScene = 0,
    test_scene = 1,
    MainScene = 2,
    EmptyScene = 3,
};

// Scenes are addressed by the text of their enumeration name.
constexpr std::string_view SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::LoadingScene:
            return "LoadingScene";
        case Scenes::test_scene:
            return "test_scene";
        case Scenes::MainScene:
            return "MainScene";
        case Scenes::EmptyScene:
            return "EmptyScene";
    }
    return {};
}

// Switches scenes. The two flags are accepted for the callers' sake and have
// no effect.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual void LoadScene(Scenes scene, bool shouldFade, bool shouldChangeSceneMusic) = 0;
    // Builds the main scene anew where it stands, without the loading scene
    // (the next run, behind the summary of the last). A manager without a
    // way of its own goes through the loading scene.
    virtual void RebuildMainScene() { LoadScene(Scenes::LoadingScene, true, true); }
};

}  // namespace rf
