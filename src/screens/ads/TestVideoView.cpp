/*
 * Plays the local ads service's test video by polling: each Update reads the service's state and
 * copies it to the nodes, so the service alone decides when a video starts and ends. The buttons
 * only tell the service what was tapped, and the view hides on the next Update that finds nothing
 * showing. The tree is built once, hidden, and reused for each video. The service must outlive the
 * view, since the listeners and the destructor call it.
 */
#include "screens/ads/TestVideoView.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "control/ads/TestModeAdsService.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "screens/CanvasFit.h"
#include "screens/art/HudArt.h"

namespace rf {

namespace {

// The clip's children are laid out in these units around its centre, and the clip's scale then
// fits them to the canvas. The bars, centred at -810 and 120 high, touch the clip's lower edge at
// -750.
constexpr Vec2 kClipSize{1125.0f, 1500.0f};
constexpr float kRocketHeight = 420.0f;
constexpr Color kWhite{255, 255, 255, 255};

Node& Picture(Node& parent, const char* name, std::string_view art, Vec2 at, Vec2 size, Color tint = kWhite) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    node.AddComponent<Sprite>(std::string(art)).SetColor(tint);
    return node;
}

Text& Label(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    Text& text = node.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(kWhite);
    return text;
}

// The group is added here because the constructor's initialisers fetch and dereference it straight
// after the root.
Node& MakeRoot(Node& canvas) {
    Node& root = canvas.CreateChild("TestVideo");
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    // Taps on the video never reach what lies under it.
    root.SetRaycastTarget(true);
    return root;
}

}  // namespace

TestVideoView::TestVideoView(Node& canvas, TestModeAdsService& service)
    : _service(service),
      _root(MakeRoot(canvas)),
      _group(*_root.GetComponent<CanvasGroup>()),
      _screen(Picture(_root, "Screen", HudArt::kVideoScreen, {0, 0}, _canvas)),
      _clip(Picture(_root, "Clip", HudArt::kVideoSky, {0, 0}, kClipSize)),
      _rocket(Picture(_clip, "Rocket", HudArt::kVideoRocket, {0, 0}, {kRocketHeight * 0.6f, kRocketHeight})),
      _bars(Picture(_clip, "Bars", HudArt::kVideoBars, {0, -kClipSize.y * 0.5f - 60.0f}, {kClipSize.x, 120.0f})),
      _chip(Picture(_root, "Countdown", HudArt::kVideoChip, {0, 0}, {520.0f, 100.0f})),
      _countdown(Label(_chip, "Text", {0, 0}, {500.0f, 100.0f}, 50.0f)),
      _skip(Picture(_root, "Skip", HudArt::kPillButton, {0, 0}, {380.0f, 130.0f}, {84, 110, 122, 255})
                .AddComponent<Button>()),
      _close(Picture(_root, "Close", HudArt::kVideoClose, {0, 0}, {120.0f, 120.0f}).AddComponent<Button>()) {
    Label(_skip.GetNode(), "Text", {0, 4.0f}, {360.0f, 130.0f}, 58.0f).SetText(Msg("Skip  >>"));
    Text& label =
        Label(_clip, "Label", {-kClipSize.x * 0.5f + 200.0f, kClipSize.y * 0.5f - 70.0f}, {360.0f, 80.0f}, 44.0f);
    label.SetText(Msg("TEST VIDEO"));
    _skip.AddListener([this] { _service.Skip(); });
    _close.AddListener([this] { _service.Close(); });
    // The controls were created at the centre; this gives them their real places before the first
    // resize.
    SetCanvasSize(_canvas);
    _root.SetActive(false);
}

TestVideoView::~TestVideoView() {
    // The video cannot play on without its view.
    if (_service.IsShowing()) _service.Fail();
}

void TestVideoView::SetCanvasSize(Vec2 size) {
    _canvas = size;
    _root.SetSize(size);
    _screen.SetSize(size);
    // The picture keeps inside a screen that a larger screen scale narrows.
    _clip.SetLocalScale(CanvasFit(size, kClipSize));
    // Positions count from the canvas centre. On 1125 by 2436 the chip lands at (-262.5, 1098),
    // the close button at (452.5, 1098) and the skip button at (302.5, -1018).
    const float top = size.y * 0.5f;
    _chip.SetLocalPosition(-size.x * 0.5f + 300.0f, top - 120.0f);
    _close.GetNode().SetLocalPosition(size.x * 0.5f - 110.0f, top - 120.0f);
    _skip.GetNode().SetLocalPosition(size.x * 0.5f - 260.0f, -size.y * 0.5f + 200.0f);
}

void TestVideoView::Show(bool shown) {
    _shown = shown;
    _root.SetActive(shown);
    _group.SetAlpha(shown ? 1.0f : 0.0f);
    _group.SetBlocksRaycasts(shown);
    // Over every popup, the booster popup that started it included.
    if (shown) _root.SetAsLastSibling();
    // No countdown shows -1, so the next Update writes the text even if a new video starts on the
    // number the last one ended with.
    _shownSeconds = -1;
}

void TestVideoView::Update(float) {
    const bool showing = _service.IsShowing();
    if (showing != _shown) Show(showing);
    if (!_shown) return;
    Animate();
    _skip.GetNode().SetActive(_service.CanSkip());
    // Rounds up, so 4.2 s reads as 5, while the small subtraction keeps a rounding error such as
    // 5.0000001 from reading as 6. At zero the result is 0.
    const int seconds = static_cast<int>(std::ceil(_service.SecondsLeft() - 1e-6));
    // The text is rebuilt only when the whole second changes, not on every frame.
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        _countdownText.clear();
        AppendFormat(_countdownText, Tr("Reward in %d s"), {seconds});
        _countdown.SetText(_countdownText);
    }
}

// Derives the pose from the time left instead of adding up frame times, so it cannot drift from
// the countdown. The height runs from -498 to 498 and passes 0 halfway; a video of no length puts
// the rocket at the top.
void TestVideoView::Animate() {
    const double length = _service.Options().videoSeconds;
    const double played = length - _service.SecondsLeft();
    const float t = length > 0 ? static_cast<float>(played / length) : 1.0f;
    // The rocket climbs from the ground to the top of the clip, swaying.
    const float y = -kClipSize.y * 0.5f + kRocketHeight * 0.6f + t * (kClipSize.y - kRocketHeight * 1.2f);
    // The sway uses seconds played, not the share, so its pace is the same for short and long
    // videos. The tilt below uses the cosine of the same angle: strongest as the rocket crosses
    // the middle, none where it turns back.
    const float x = 120.0f * std::sin(static_cast<float>(played) * 2.4f);
    _rocket.SetLocalPosition(x, y);
    _rocket.SetLocalRotation(-12.0f * std::cos(static_cast<float>(played) * 2.4f));
}

}  // namespace rf
