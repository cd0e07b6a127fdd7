#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "quests/tutorial/ArrowPosition.h"
#include "quests/tutorial/TutorArrow.h"
#include "quests/tutorial/TutorLine.h"

namespace rf {

class ArtRegistry;
class Button;
class Scene;
class WorldTapTarget;

// The tutorial's full-screen overlay on the canvas. A highlight points the
// arrow at one target and lets only that target be tapped: the tutorial's
// reaction runs first, then the target's own control. In the hard phase the
// overlay stays (nearly clear) between highlights, so nothing else on the
// screen reacts until the next one.
//
// Targets are canvas controls (a Button in the target's subtree is clicked
// after the reaction) or world objects (their WorldTapTarget is tapped).
class TutorScreenController {
public:
    static constexpr std::string_view kOverlayArt = "tutor_overlay";
    // What is left of the overlay between highlights: invisible, but it
    // still catches every tap.
    static constexpr float kIdleAlpha = 0.01f;
    // The overlay's look until its first highlight closes.
    static constexpr Color kDim{20, 24, 40, 110};
    static void RegisterArt(ArtRegistry& art);

    TutorScreenController(Scene& scene, Node& rootCanvas);
    ~TutorScreenController();
    TutorScreenController(const TutorScreenController&) = delete;
    TutorScreenController& operator=(const TutorScreenController&) = delete;

    void SetCanvasSize(Vec2 size);

    void ShowAreaHighlight(std::string_view tutorText, Vec3 pos, ArrowPosition arrowPosition,
                           std::vector<Node*> buttons, std::function<void()> clickListener);
    bool IsHardTutorial() const { return _isHardTutorial; }
    // false also takes the overlay down; true only sets the flag.
    void SetIsHardTutorial(bool hard);
    // Close(), then the highlight's reaction. Returns false.
    bool ButtonClicked(Node& go);
    void Close();
    Node& GetRootCanvas() const { return _rootCanvas; }
    void ShowBlockingOverlay();
    void ShowTutorWithMessage(std::function<void()> clickListener);
    void SetOnClose(std::function<void()> onCloseAction) { _onClose = std::move(onCloseAction); }

    // An arrow that only points: no overlay, every tap goes where it lands
    // (the free phase's next step while a highlight waits for the cash).
    void ShowHint(Vec3 pos, ArrowPosition arrowPosition);
    void MoveHint(Vec3 pos) { _hint.Root().SetLocalPosition(pos); }
    void HideHint();
    bool IsHintShown() const { return _hint.Root().ActiveSelf(); }
    TutorArrow& Hint() { return _hint; }

    // A press on the overlay, in screen pixels. A press the overlay holds
    // back is answered: the arrow and the step's line pulse.
    void OnOverlayPressed(Vec2 screen);
    // Presses held back so far, and those of them nothing answered (no
    // arrow and no line on screen).
    int HeldBackTaps() const { return _heldBack; }
    int UnansweredTaps() const { return _unanswered; }

    // false: the current highlight only points; every tap goes where it
    // lands, and a tap on a world target runs the reaction first. The next
    // highlight blocks again.
    void SetBlocksTaps(bool blocks);
    bool BlocksTaps() const { return _blocksTaps; }

    // The step's line of text.
    TutorLine& Line() { return _line; }

    bool IsShown() const { return _overlay.ActiveSelf(); }
    // A highlight (or a message) is up and not yet closed.
    bool IsOpen() const { return _open; }
    // The current highlight's targets (kept after it closes, until the next).
    const std::vector<Node*>& Targets() const { return _listGOButtons; }
    float OverlayAlpha() const { return _image.Alpha(); }
    Node& Overlay() const { return _overlay; }
    TutorArrow& Arrow() { return _arrow; }

private:
    class OverlayInput;

    void ForgetButtonSubscriptions();
    void AnswerHeldBackTap();
    // The target's control, clicked after the reaction.
    static void InvokeOwnClick(Node& target);

    Scene& _scene;
    Node& _rootCanvas;
    Node& _overlay;
    Sprite& _image;
    TutorArrow _arrow;
    TutorArrow _hint;
    TutorLine _line;
    std::vector<Node*> _listGOButtons;
    std::vector<std::weak_ptr<const void>> _targetTokens;
    bool _hasTargets = false;
    std::function<void()> _clickListener;
    std::function<void()> _onClose;
    bool _isBlockingOverlay = false;
    // A highlight (or a message) is up and not yet closed.
    bool _open = false;
    bool _isHardTutorial = false;
    bool _blocksTaps = true;
    int _heldBack = 0;
    int _unanswered = 0;
    // The click subscriptions of the current highlight's buttons.
    std::vector<std::pair<Button*, int>> _compositeDis;
    std::vector<std::weak_ptr<const void>> _compositeTokens;
    // World targets whose next tap runs the reaction first (pointing only).
    std::vector<std::pair<WorldTapTarget*, std::weak_ptr<const void>>> _beforeTaps;
};

}  // namespace rf
