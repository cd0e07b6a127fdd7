/*
 * Catches presses on a full-screen node and decides whether each one counts as a tap on the
 * highlighted target. Showing a highlight stores its targets, their lifetime tokens and the
 * reaction; a press that hits a target closes the highlight, runs the reaction, then clicks the
 * target's own control. A press that hits none is held back and answered with a pulse. When taps
 * are not blocked, the overlay steps aside and listeners on the targets themselves lead to the
 * same reaction.
 */
#include "quests/tutorial/TutorScreenController.h"

#include "engine/render/Shapes.h"
#include "engine/scene/ArtRegistry.h"
#include "engine/scene/Button.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "world/WorldTapTarget.h"

namespace rf {

// Takes every press that lands on the overlay.
class TutorScreenController::OverlayInput final : public Component {
public:
    explicit OverlayInput(TutorScreenController& owner) : _owner(owner) {}
    void OnPointerDown(PointerEvent& event) override {
        event.used = true;
        _owner.OnOverlayPressed(event.screenPosition);
    }

private:
    TutorScreenController& _owner;
};

void TutorScreenController::RegisterArt(ArtRegistry& art) {
    art.Register(std::string(kOverlayArt), [](Shapes& shapes, const Affine2&, Vec2 size, Color tint, float) {
        shapes.Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y, tint);
    });
    TutorArrow::RegisterArt(art);
    TutorLine::RegisterArt(art);
}

// The line hangs on the canvas, not on the overlay, so it can stay up while the overlay is
// switched off.
TutorScreenController::TutorScreenController(Scene& scene, Node& rootCanvas)
    : _scene(scene),
      _rootCanvas(rootCanvas),
      _overlay(rootCanvas.CreateChild("TutorScreen")),
      _image(_overlay.CreateChild("OverlayImage").AddComponent<Sprite>(std::string(kOverlayArt))),
      _arrow(_overlay, scene.Tweens()),
      _hint(rootCanvas, scene.Tweens()),
      _line(rootCanvas, scene.Tweens()) {
    _image.SetColor(kDim);
    _overlay.AddComponent<OverlayInput>(*this);
    _overlay.SetRaycastTarget(true);
    _overlay.SetActive(false);
    _arrow.Root().SetActive(false);
    _hint.Root().SetActive(false);
}

TutorScreenController::~TutorScreenController() {
    // Buttons and world objects may outlive the controller, and the callbacks left on them capture
    // `this`.
    ForgetButtonSubscriptions();
}

void TutorScreenController::SetCanvasSize(Vec2 size) {
    // The canvas's origin is the screen's centre.
    _overlay.SetSize(size);
    _image.GetNode().SetSize(size);
    _line.SetCanvasSize(size);
}

void TutorScreenController::ShowAreaHighlight(std::string_view tutorText, Vec3 pos, ArrowPosition arrowPosition,
                                              std::vector<Node*> buttons, std::function<void()> clickListener) {
    _isBlockingOverlay = false;
    _overlay.SetActive(true);
    _arrow.Root().SetActive(true);
    _overlay.SetAsLastSibling();
    // The overlay has just moved to the front and would otherwise cover the line.
    if (_line.IsShown()) _line.Root().SetAsLastSibling();
    _arrow.SetArrowDir(pos, arrowPosition, tutorText);
    SetBlocksTaps(true);

    // The previous highlight's listeners go first, or its buttons would run the new reaction.
    ForgetButtonSubscriptions();
    for (Node* target : buttons) {
        if (target == nullptr) continue;
        if (Button* button = target->GetComponentInChildren<Button>()) {
            Node& go = *target;
            const int id = button->AddListener([this, &go] { ButtonClicked(go); });
            _compositeDis.emplace_back(button, id);
            _compositeTokens.push_back(button->GetNode().LifetimeToken());
        }
    }
    _targetTokens.clear();
    // Null targets get an empty token, so that both lists keep the same indices for
    // OnOverlayPressed().
    for (Node* target : buttons)
        _targetTokens.push_back(target != nullptr ? target->LifetimeToken() : std::weak_ptr<const void>{});
    _listGOButtons = std::move(buttons);
    _hasTargets = true;
    _open = true;
    _clickListener = std::move(clickListener);
}

// Call it with false after ShowAreaHighlight(), which turns blocking on again. Targets with a
// Button are skipped here because they already got a listener when the highlight was shown; only
// world targets need the hook.
void TutorScreenController::SetBlocksTaps(bool blocks) {
    _blocksTaps = blocks;
    _overlay.SetRaycastTarget(blocks);
    if (blocks || !_open) return;
    for (Node* target : _listGOButtons) {
        if (target == nullptr || target->GetComponentInChildren<Button>() != nullptr) continue;
        auto* tap = target->GetComponentInChildren<WorldTapTarget>();
        if (tap == nullptr) continue;
        Node* go = target;
        tap->SetBeforeTap([this, go] { ButtonClicked(*go); });
        _beforeTaps.emplace_back(tap, tap->GetNode().LifetimeToken());
    }
}

void TutorScreenController::ShowHint(Vec3 pos, ArrowPosition arrowPosition) {
    _hint.Root().SetActive(true);
    _hint.Root().SetAsLastSibling();
    _hint.SetArrowDir(pos, arrowPosition, "");
}

void TutorScreenController::HideHint() {
    _hint.Root().SetActive(false);
}

void TutorScreenController::SetIsHardTutorial(bool hard) {
    _isHardTutorial = hard;
    // The overlay goes without Close(), so an open highlight keeps its targets, its reaction and
    // its open state.
    if (!hard) _overlay.SetActive(false);
}

bool TutorScreenController::ButtonClicked(Node& /*go*/) {
    // Close first: the reaction may open the next highlight, and closing afterwards would take
    // that one down.
    Close();
    // Copied: the reaction may start the next highlight, which replaces it.
    if (std::function<void()> listener = _clickListener) listener();
    return false;
}

void TutorScreenController::Close() {
    _open = false;
    _image.SetAlpha(kIdleAlpha);
    ForgetButtonSubscriptions();
    // In the hard phase the overlay stays active, and with _open false it holds back each press
    // that lands on it.
    if (!_isHardTutorial) _overlay.SetActive(false);
    // Runs before the arrow is hidden, so an arrow shown from this callback would vanish at once;
    // the next highlight belongs in the click listener.
    if (std::function<void()> onClose = _onClose) onClose();
    _arrow.Root().SetActive(false);
}

void TutorScreenController::ShowBlockingOverlay() {
    SetBlocksTaps(true);
    _overlay.SetActive(true);
    _arrow.Root().SetActive(false);
    // Tested before anything else in OnOverlayPressed(), so a press on the overlay can't reach an
    // older reaction.
    _isBlockingOverlay = true;
    _listGOButtons.clear();
    _targetTokens.clear();
    _hasTargets = false;
}

void TutorScreenController::ShowTutorWithMessage(std::function<void()> clickListener) {
    SetBlocksTaps(true);
    _isBlockingOverlay = false;
    _overlay.SetActive(true);
    _overlay.SetAsLastSibling();
    _image.SetAlpha(1.0f);
    _arrow.Root().SetActive(true);
    _listGOButtons.clear();
    _targetTokens.clear();
    // Without targets, a press anywhere on the overlay closes the message and runs the listener.
    _hasTargets = false;
    _open = true;
    _clickListener = std::move(clickListener);
}

void TutorScreenController::AnswerHeldBackTap() {
    ++_heldBack;
    // The arrow counts only if its parents are active too. Either the arrow or the line is enough
    // for the press to count as answered.
    const bool arrow = _arrow.Root().ActiveInHierarchy();
    if (!arrow && !_line.IsShown()) ++_unanswered;
    _arrow.Pulse();
    _line.Pulse();
}

void TutorScreenController::OnOverlayPressed(Vec2 screen) {
    // A closed highlight's target must not move the chain on a second time:
    // between highlights the overlay only blocks.
    if (_isBlockingOverlay || !_open) {
        AnswerHeldBackTap();
        return;
    }
    if (!_hasTargets) {
        Close();
        if (std::function<void()> listener = _clickListener) listener();
        return;
    }
    // Copies: the reaction may put up the next highlight.
    const std::vector<Node*> targets = _listGOButtons;
    // Copied along with the targets, so the indices still match if the reaction replaces both
    // members.
    const std::vector<std::weak_ptr<const void>> tokens = _targetTokens;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The token is checked before the pointer is used. A target that is gone, met before one
        // that was hit, closes the highlight without running the reaction.
        if (targets[i] == nullptr || tokens[i].expired()) {
            Close();
            return;
        }
        Node& target = *targets[i];
        if (!target.ActiveInHierarchy() || !_scene.HitsNode(screen, target)) continue;
        // Close() in here drops this highlight's listener, so the click below does not come back
        // to the same reaction through it.
        ButtonClicked(target);
        InvokeOwnClick(target);
        return;
    }
    AnswerHeldBackTap();
}

// A Button wins over a WorldTapTarget; with neither in the subtree, the reaction is the tap's
// whole effect.
void TutorScreenController::InvokeOwnClick(Node& target) {
    if (Button* button = target.GetComponentInChildren<Button>()) {
        button->Click();
        return;
    }
    if (auto* tap = target.GetComponentInChildren<WorldTapTarget>()) tap->Tap();
}

void TutorScreenController::ForgetButtonSubscriptions() {
    // The raw pointers are touched only while their node's token lives, since a button or world
    // object may be destroyed during the highlight.
    for (std::size_t i = 0; i < _compositeDis.size(); ++i)
        if (!_compositeTokens[i].expired()) _compositeDis[i].first->RemoveListener(_compositeDis[i].second);
    _compositeDis.clear();
    _compositeTokens.clear();
    for (const auto& [tap, token] : _beforeTaps)
        if (!token.expired()) tap->SetBeforeTap(nullptr);
    _beforeTaps.clear();
}

}  // namespace rf
