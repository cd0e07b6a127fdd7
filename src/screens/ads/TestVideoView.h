#pragma once

#include <array>
#include <string>

#include "engine/render/IRenderer.h"

namespace rf {

class Button;
class CanvasGroup;
class Node;
class TestModeAdsService;
class Text;

// The full-screen player of the local ads service's test videos: while the
// service shows one, a drawn test clip (a rocket climbing through a sky over
// colour bars) with a countdown to the reward, a skip control once the
// video can be skipped and a close control. Closing early counts as a skip;
// a video whose view goes away fails. It covers everything on the canvas
// and takes every tap while it plays.
class TestVideoView {
public:
    TestVideoView(Node& canvas, TestModeAdsService& service);
    ~TestVideoView();
    TestVideoView(const TestVideoView&) = delete;
    TestVideoView& operator=(const TestVideoView&) = delete;

    void SetCanvasSize(Vec2 size);
    // Follows the service: shows, animates and hides the player.
    void Update(float deltaSeconds);

    bool IsShown() const { return _shown; }
    Node& Root() const { return _root; }
    Button& SkipButton() const { return _skip; }
    Button& CloseButton() const { return _close; }
    const Text& CountdownText() const { return _countdown; }

private:
    void Show(bool shown);
    void Animate();

    TestModeAdsService& _service;
    Node& _root;
    CanvasGroup& _group;
    // Before the pictures: the screen's is made at this size.
    Vec2 _canvas{1125.0f, 2436.0f};
    Node& _screen;
    Node& _clip;
    Node& _rocket;
    Node& _bars;
    Node& _chip;
    Text& _countdown;
    Button& _skip;
    Button& _close;
    int _shownSeconds = -1;
    bool _shown = false;
    std::string _countdownText;
};

}  // namespace rf
