#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/DrawOrder.h"
#include "engine/scene/KeyState.h"
#include "engine/scene/Node.h"
#include "engine/scene/OrthographicCamera.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Tween.h"

namespace rf {

enum class Space { World, Canvas };

// A scene: the world seen through the camera ("World") and the screen-space
// canvas above it ("Canvas", in reference units: 1125 of them fill the
// window's width, origin at the screen's centre, y up), the frame phases,
// the tweens, pointer routing with hit testing, and the key state.
//
// A frame: the platform feeds pointer and key events, then Update(dt) runs
// Start/Update of every active component in tree order, the tweens, and the
// LateUpdate phase; nodes destroyed meanwhile are removed at the end.
class Scene {
public:
    static constexpr float kReferenceWidth = 1125.0f;
    static constexpr int kMaxFingers = 16;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& World() { return *_world; }
    Node& Canvas() { return *_canvas; }
    // A node by its full path from a root ("Canvas/FreshStart").
    Node* Find(std::string_view path) const;
    Space SpaceOf(const Node& node) const;

    OrthographicCamera& Camera() { return _camera; }
    const OrthographicCamera& Camera() const { return _camera; }
    // The output's size in pixels; the world and the canvas are laid out in
    // the stage inside it (the whole output unless a column shape is set).
    void SetScreenSize(int width, int height);
    // The widest stage as width over height; 0 (the default): the whole
    // output. Takes effect at the next SetScreenSize.
    void SetMaxStageAspect(float aspect) { _maxStageAspect = aspect; }
    // The stage's size and place in output pixels.
    int ScreenWidth() const { return _camera.ScreenWidth(); }
    int ScreenHeight() const { return _camera.ScreenHeight(); }
    RectI Stage() const { return _camera.Viewport(); }
    int OutputWidth() const { return _outputWidth; }
    int OutputHeight() const { return _outputHeight; }
    // The stage leaves part of the output to the backdrop.
    bool StageIsNarrower() const { return _camera.ScreenWidth() < _outputWidth; }

    // The canvas: reference units to pixels and back. At canvas scale 1
    // kReferenceWidth units fill the stage's width; at a larger scale (the
    // player's choice of a larger screen scale) fewer units fill it, so all
    // that stands on the canvas is drawn larger. The world is not scaled.
    void SetCanvasScale(float scale);
    float CanvasScale() const { return _canvasScale; }
    float CanvasWidth() const { return kReferenceWidth / _canvasScale; }
    float CanvasHeight() const;
    Affine2 CanvasToScreenMatrix() const;
    Vec2 CanvasToScreen(Vec2 canvas) const { return CanvasToScreenMatrix().Apply(canvas); }
    Vec2 ScreenToCanvas(Vec2 screen) const { return CanvasToScreenMatrix().Inverse().Apply(screen); }
    Affine2 SpaceToScreen(Space space) const;
    // A node's own units to screen pixels, and the inverse of a point.
    Affine2 NodeToScreen(const Node& node) const;
    Vec2 ScreenToNodeLocal(const Node& node, Vec2 screen) const;

    TweenRunner& Tweens() { return _tweens; }
    KeyState& Keys() { return _keys; }
    const KeyState& Keys() const { return _keys; }

    void Update(float dt);

    // Pointer input in screen pixels. Each returns true when a handler used
    // the event. Down goes to the topmost raycast target under the pointer
    // and up the tree; moves while pressed are drags of the pressed object;
    // up goes to the pressed object, and a click follows when the pointer is
    // released over the object that took the press (or inside it).
    bool PointerDown(int finger, Vec2 screen);
    bool PointerMove(int finger, Vec2 screen);
    bool PointerUp(int finger, Vec2 screen);
    // The topmost raycast target under a screen point: canvas first, then
    // the world; inactive nodes and canvas groups that do not block
    // raycasts are passed through.
    Node* HitTest(Vec2 screen);
    // Whether any raycast target at the point, covered or not, is `target`
    // or lies inside it (a hit test through everything on top).
    bool HitsNode(Vec2 screen, const Node& target);
    // True while the finger is down and went down on a canvas object.
    bool IsFingerOverCanvas(int finger) const;
    bool IsFingerDown(int finger) const;

    // Called by Node::Destroy.
    void DeferDestroy(Node& node);

private:
    struct FingerState {
        int id = -1;
        Vec2 last;
        Vec2 pressPosition;
        Node* pressTarget = nullptr;
        std::weak_ptr<const void> pressToken;
        Node* pressHandler = nullptr;
        std::weak_ptr<const void> handlerToken;
        bool overCanvas = false;
    };
    enum class Phase { Down, Up, Click, Drag };

    FingerState* Finger(int id);
    const FingerState* Finger(int id) const;
    static bool Dispatch(Node* start, Phase phase, PointerEvent& event, Node** usedAt);
    void CollectUpdateList(Node& node);
    void Sweep();

    std::unique_ptr<Node> _world;
    std::unique_ptr<Node> _canvas;
    OrthographicCamera _camera;
    TweenRunner _tweens;
    KeyState _keys;
    DrawOrder _hitOrder;
    std::vector<Node*> _updateList;
    std::vector<Node*> _pendingDestroy;
    std::array<FingerState, kMaxFingers> _fingers{};
    bool _updating = false;
    float _maxStageAspect = 0.0f;
    float _canvasScale = 1.0f;
    int _outputWidth = 1;
    int _outputHeight = 1;
};

}  // namespace rf
