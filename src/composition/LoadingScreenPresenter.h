#pragma once

#include <memory>
#include <string>

#include "composition/ArtPainter.h"
#include "engine/Reactive.h"

namespace rf {

class ISocialNetwork;
class MySceneManager;

// The loading scene: a progress bar that fills in one second, then the move
// to the main scene as soon as the player data is ready as well. So the
// screen lasts at least one second even when the save is already loaded.
class LoadingScreenPresenter {
public:
    static constexpr int kReferenceWidth = 1125;

    // Starts the social network and starts watching the data-ready flag.
    LoadingScreenPresenter(MySceneManager& sceneManager, const ReactiveProperty<bool>& isDataReady,
                           ISocialNetwork& socialNetwork);
    LoadingScreenPresenter(const LoadingScreenPresenter&) = delete;
    LoadingScreenPresenter& operator=(const LoadingScreenPresenter&) = delete;

    // One frame of `deltaTime` seconds.
    void Update(float deltaTime);
    float Progress() const { return _progress; }

    // Half the height, in reference units, that the loading scene shows on
    // a screen of this size: ((height × 1125) div width) × 0.5.
    static float OrthographicSize(int screenWidth, int screenHeight);

    void Draw(IRenderer& renderer) const;

private:
    // One combined notification of the frame stream and the flag.
    void Step();

    MySceneManager& _sceneManager;
    bool _dataReady = false;
    bool _framesStarted = false;
    float _lastDelta = 0.0f;
    float _time = 0.0f;
    float _progress = 0.0f;
    Subscription _readySubscription;
    mutable std::unique_ptr<ArtPainter> _paint;
    mutable std::string _label;
};

}  // namespace rf
