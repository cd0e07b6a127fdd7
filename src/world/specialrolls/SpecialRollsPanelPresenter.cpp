/*
 * Runs the round panel that announces a special roll on offer or the effect of one in force, with
 * a countdown in seconds and a ring that empties. Tick drives it all: it compares the records in
 * the game state with those seen last frame, restarts the ring for a new one, passes on countdown
 * changes and advances the ring. UpdatePanelData then decides from the records and the panel's
 * opacity whether to show or hide. Showing takes effect on the following Tick, and hiding ends in
 * FinishHide once its animation is over. Build must have run before any of this, as the methods
 * use its nodes unchecked.
 */
#include "world/specialrolls/SpecialRollsPanelPresenter.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/AnimationClip.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/StringBuilderExtensions.h"
#include "screens/IEffectPlayer.h"
#include "screens/hud/HudLayout.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "world/art/ParticlePresets.h"
#include "world/art/SpecialRollArt.h"
#include "world/specialrolls/RadialProgressImage.h"

namespace rf {

namespace {

constexpr const char* kShowAnimation = "ShowSpecialRollPanel";
constexpr const char* kHideAnimation = "HideSpecialRollPanel";

Node& Child(Node& parent, const char* name, Vec2 size, float x = 0, float y = 0) {
    Node& node = parent.CreateChild(name);
    node.SetSize(size);
    node.SetLocalPosition(x, y);
    return node;
}

AnimationTrack Track(std::string path, AnimatedProperty property, std::initializer_list<Keyframe> keys) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    track.keys = keys;
    return track;
}

// The node has no size of its own; it only marks the point, 20 units below the panel's centre,
// where the particles belong.
ParticleEffect& Sparkles(Node& parent, const char* name, Color from, uint32_t seed) {
    Node& node = Child(parent, name, {0, 0}, 0, -20.0f);
    return node.AddComponent<ParticleEffect>(ParticlePresets::RollSparkles(from), seed);
}

}  // namespace

SpecialRollsPanelPresenter& SpecialRollsPanelPresenter::Create(Node& canvas, PlayerData& playerData,
                                                               IEffectPlayer* effects, GlideToLine glideToLine) {
    Node& node = Child(canvas, "SpecialRollPanel", {kSize, kSize});
    auto& panel = node.AddComponent<SpecialRollsPanelPresenter>(playerData, effects, std::move(glideToLine));
    panel.Build(node);
    return panel;
}

SpecialRollsPanelPresenter::SpecialRollsPanelPresenter(PlayerData& playerData, IEffectPlayer* effects,
                                                       GlideToLine glideToLine)
    : _playerData(playerData), _effects(effects), _glideToLine(std::move(glideToLine)) {
    _timeBuffer.reserve(16);
    _logLine.reserve(64);
}

SpecialRollsPanelPresenter::~SpecialRollsPanelPresenter() = default;

// The panel starts transparent and lets taps through, so it can stay in the canvas unseen until
// there is something to announce. Children are created from back to front.
void SpecialRollsPanelPresenter::Build(Node& node) {
    _canvasGroup = &node.AddComponent<CanvasGroup>();
    _canvasGroup->SetAlpha(0.0f);
    _canvasGroup->SetBlocksRaycasts(false);
    _button = &node.AddComponent<Button>();
    _button->AddListener([this] { HandleClick(); });

    // Particles behind the disc, so they rise from around it.
    _greenParticle = &Sparkles(node, "GreenParticle", {125, 255, 120, 255}, 21);
    _blueParticle = &Sparkles(node, "BlueParticle", {107, 255, 255, 255}, 22);
    Child(node, "Back", {kSize, kSize}).AddComponent<Sprite>(std::string(SpecialRollArt::kPanelBack));
    // Its fill is never set, so it keeps the default of 1 and stays a whole ring behind the
    // shrinking one.
    _progressBarBG = &Child(node, "ProgressBG", {kSize * 0.94f, kSize * 0.94f}).AddComponent<RadialProgressImage>();
    _progressBar = &Child(node, "Progress", {kSize * 0.94f, kSize * 0.94f}).AddComponent<RadialProgressImage>();
    _logoImage = &Child(node, "Logo", {kSize * 0.52f, kSize * 0.52f}, 0, 8.0f)
                      .AddComponent<Sprite>(std::string(SpecialRollArt::kGoldenLogo));
    // A dark copy under the seconds keeps them legible over the bright sky;
    // both stand clear under the disc.
    Node& shadow = Child(node, "TimeShadow", {kSize * 0.9f, 64.0f}, 4.0f, -kSize * 0.5f - 54.0f);
    _timeShadow = &shadow.AddComponent<Text>();
    _timeShadow->SetFontSize(50.0f);
    _timeShadow->SetColor({40, 26, 20, 220});
    _timeShadow->SetAlignment(TextAlign::Center);
    Node& time = Child(node, "TimeLeft", {kSize * 0.9f, 64.0f}, 0, -kSize * 0.5f - 50.0f);
    _timeText = &time.AddComponent<Text>();
    _timeText->SetFontSize(50.0f);
    _timeText->SetColor({255, 255, 255, 255});
    _timeText->SetAlignment(TextAlign::Center);

    _animation = &node.AddComponent<Animator>();
    AnimationClip show;
    show.name = kShowAnimation;
    show.length = kShowSeconds;
    // Only the scale is animated on showing: it overshoots to 1.12 at 60 percent of the time and
    // settles at 1. The opacity is set to 1 in one step by Tick.
    show.tracks.push_back(
        Track("", AnimatedProperty::Scale,
              {{0.0f, {0.55f, 0.55f}}, {kShowSeconds * 0.6f, {1.12f, 1.12f}}, {kShowSeconds, {1, 1}}}));
    _animation->AddClip(std::move(show));
    AnimationClip hide;
    hide.name = kHideAnimation;
    hide.length = kHideSeconds;
    hide.tracks.push_back(Track("", AnimatedProperty::Scale, {{0.0f, {1, 1}}, {kHideSeconds, {0.5f, 0.5f}}}));
    hide.tracks.push_back(Track("", AnimatedProperty::Alpha, {{0.0f, {1}}, {kHideSeconds, {0}}}));
    _animation->AddClip(std::move(hide));
    // Comes last because it needs both rings and the logo; it gives the panel a defined look
    // before the first record arrives.
    SetProgressBarColors(SpecialRollType::golden);
}

void SpecialRollsPanelPresenter::SetCanvasSize(Vec2 size) {
    const Vec2 at = HudLayout::DiscCentre(size);
    GetNode().SetLocalPosition(at.x, at.y);
}

float SpecialRollsPanelPresenter::Alpha() const {
    return _canvasGroup->Alpha();
}
const std::string& SpecialRollsPanelPresenter::LogoArt() const {
    return _logoImage->Art();
}
const std::string& SpecialRollsPanelPresenter::TimeText() const {
    return _timeText->DisplayText();
}
bool SpecialRollsPanelPresenter::IsGreenParticlePlaying() const {
    return _greenParticle->IsPlaying();
}
bool SpecialRollsPanelPresenter::IsBlueParticlePlaying() const {
    return _blueParticle->IsPlaying();
}

// An effect of type empty counts as nothing to show, while an offered roll counts whatever its
// type.
bool SpecialRollsPanelPresenter::IsAvailableSpecialRoll() const {
    return (_currentSpecialRollEffect != nullptr && _currentSpecialRollEffect->type != SpecialRollType::empty) ||
           _currentSpecialRoll != nullptr;
}

// The order matters. A pending show is carried out before the records are read, so if the record
// vanishes in this same frame the panel already has opacity 1 and UpdatePanelData can hide it
// again. The ring comes last, so it uses the records and the duration picked up in this call.
void SpecialRollsPanelPresenter::Tick(float dt) {
    if (_showPending) {
        // One frame after ShowPanel began.
        _showPending = false;
        if (_effects != nullptr) _effects->PlaySound(startSound);
        _canvasGroup->SetAlpha(1.0f);
        _canvasGroup->SetBlocksRaycasts(true);
        _animation->Play(kShowAnimation);
    }
    if (_hiding && !_animation->IsPlaying(kHideAnimation)) FinishHide();

    // A reload takes the game state, and with it the records, away.
    GameState* state = _playerData.IsDataReady().Value() ? _playerData.GetCurrentState() : nullptr;
    const SpecialRollEffect* effect = state != nullptr ? state->SpecialRollEffect.get() : nullptr;
    const SpecialRoll* roll = state != nullptr ? state->SpecialRoll.get() : nullptr;

    // Records are told apart by address, not by content. The pointer is only borrowed from the
    // game state and is read anew each frame.
    if (effect != _currentSpecialRollEffect) {
        _currentSpecialRollEffect = effect;
        if (effect != nullptr) {
            ShowParticlesByType(effect->type);
            if (!_isEffectSubscribed) SubscribeToEffectEvents();
        } else {
            _isEffectSubscribed = false;
        }
        UpdatePanelData();
    }
    // Handled after the effect, so when both appear in one frame the roll's colours, duration and
    // direction are the ones that stay. An offer has no particles, hence the stops.
    if (roll != _currentSpecialRoll) {
        _currentSpecialRoll = roll;
        if (roll != nullptr) {
            _greenParticle->Stop();
            _blueParticle->Stop();
            if (!_isRollSubscribed) SubscribeToRollEvents();
        } else {
            _isRollSubscribed = false;
        }
        UpdatePanelData();
    }
    // The records' countdowns, read each frame instead of subscribed to, so
    // following a record costs no allocation.
    if (_isEffectSubscribed && _currentSpecialRollEffect != nullptr) {
        const int64_t left = _currentSpecialRollEffect->timeLeft.Value();
        if (!_effectTimeKnown || left != _effectTimeSeen) OnEffectTimeLeft(left);
    }
    if (_isRollSubscribed && _currentSpecialRoll != nullptr) {
        const int64_t left = _currentSpecialRoll->timeLeft.Value();
        if (!_rollTimeKnown || left != _rollTimeSeen) OnRollTimeLeft(left);
    }
    UpdateRing(dt);
}

// Restarts the ring for the effect, running the opposite way round from an offer's. Clearing
// _effectTimeKnown makes Tick report the first countdown value even if it equals the last one seen
// for an earlier effect.
void SpecialRollsPanelPresenter::SubscribeToEffectEvents() {
    _isEffectSubscribed = true;
    _timer = 0.0f;
    _progress = 0.0f;
    _duration = static_cast<float>(_currentSpecialRollEffect->duration);
    _progressBar->SetClockwise(false);
    SetProgressBarColors(_currentSpecialRollEffect->type);
    _effectTimeKnown = false;
}

// The counterpart for an offer; it shares _timer, _progress and _duration with the effect, so
// whichever starts later owns the ring.
void SpecialRollsPanelPresenter::SubscribeToRollEvents() {
    _isRollSubscribed = true;
    _timer = 0.0f;
    _progress = 0.0f;
    _duration = static_cast<float>(_currentSpecialRoll->duration);
    _progressBar->SetClockwise(true);
    SetProgressBarColors(_currentSpecialRoll->type);
    _rollTimeKnown = false;
}

void SpecialRollsPanelPresenter::OnEffectTimeLeft(int64_t value) {
    _effectTimeKnown = true;
    _effectTimeSeen = value;
    ShowTimeLeft(value);
    // At zero the special rolls end the effect on their next frame, which
    // takes it out of the state and so hides the panel.
    UpdatePanelData();
}

void SpecialRollsPanelPresenter::OnRollTimeLeft(int64_t value) {
    _rollTimeKnown = true;
    _rollTimeSeen = value;
    _logLine.assign("SPECIAL ROLL: TIME TO SKIP - ");
    StringBuilderExtensions::ConvertAndAppend(_logLine, static_cast<int>(value));
    Log::Info(_logLine);
    ShowTimeLeft(value);
    UpdatePanelData();
}

// Negative values are shown as zero. The text is rebuilt only when the number changes, in a buffer
// that is reused; 12 becomes "12s" where the format is untranslated. The shadow has to be given
// the same text.
void SpecialRollsPanelPresenter::ShowTimeLeft(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    _timeBuffer.clear();
    AppendFormat(_timeBuffer, TrC("duration", "%ds"), {seconds});
    _timeText->SetText(_timeBuffer);
    _timeShadow->SetText(_timeBuffer);
}

// Safe to call repeatedly in one frame: _showPending and _hiding stop a second start. The exact
// comparisons work because 0 and 1 are assigned as such at rest. While the hide animation is
// between them neither branch applies, and FinishHide asks again.
void SpecialRollsPanelPresenter::UpdatePanelData() {
    const bool available = IsAvailableSpecialRoll();
    if (available && Alpha() == 0.0f && !_showPending) {
        ShowPanel();
    } else if (!available && Alpha() == 1.0f && !_hiding) {
        HidePanel();
    }
}

// Only leaves a note for the next Tick, which plays the sound, makes the panel visible and lets it
// take taps.
void SpecialRollsPanelPresenter::ShowPanel() {
    _showPending = true;
}

// Taps are refused from the first moment of hiding, while the opacity falls with the animation.
// The flag read from the state tells a roll removed by a tap from one that timed out. _hiding lets
// Tick notice the end of the animation.
void SpecialRollsPanelPresenter::HidePanel() {
    GameState* state = _playerData.GetCurrentState();
    const bool byClick = state != nullptr && state->removeSpecialRollByClick;
    // A countdown that ran out is announced; a tapped roll is not.
    if (Alpha() == 1.0f && !byClick && _effects != nullptr) _effects->PlaySound(completeSound);
    _animation->Play(kHideAnimation);
    _canvasGroup->SetBlocksRaycasts(false);
    _hiding = true;
}

void SpecialRollsPanelPresenter::FinishHide() {
    _hiding = false;
    _canvasGroup->SetAlpha(0.0f);
    // The hide animation leaves the panel at half size, so the scale is put back for the next
    // show.
    GetNode().SetLocalScale(1.0f);
    // The effect's particles loop; with the panel gone they stop too.
    _greenParticle->Stop();
    _blueParticle->Stop();
    // ShowTimeLeft never stores a negative number, so -1 makes the next countdown write its text
    // even if it starts at the number shown last.
    _shownSeconds = -1;
    // Something new may have come while the panel was going.
    UpdatePanelData();
}

// The ring runs on its own clock instead of the whole seconds of the countdown, so it shrinks
// smoothly. With a duration of 20 and 5 seconds gone it is filled to 1 - 5 / 20 = 0.75. A duration
// of zero gives an empty ring and avoids the division. With nothing to announce the ring is full
// and the clock stands at zero.
void SpecialRollsPanelPresenter::UpdateRing(float dt) {
    if (!IsAvailableSpecialRoll()) {
        _progress = 1.0f;
        _timer = 0.0f;
    } else {
        _timer += dt;
        _progress = _duration > 0.0f ? std::clamp(1.0f - _timer / _duration, 0.0f, 1.0f) : 0.0f;
    }
    _progressBar->SetFill(_progress);
}

void SpecialRollsPanelPresenter::SetProgressBarColors(SpecialRollType type) {
    switch (type) {
        case SpecialRollType::green:
            _progressBar->SetColor(greenProgressColor);
            _progressBarBG->SetColor(greenProgressBgColor);
            _logoImage->SetArt(SpecialRollArt::kGreenLogo);
            break;
        case SpecialRollType::blue:
            _progressBar->SetColor(blueProgressColor);
            _progressBarBG->SetColor(blueProgressBgColor);
            _logoImage->SetArt(SpecialRollArt::kBlueLogo);
            break;
        case SpecialRollType::golden:
            _progressBar->SetColor(goldenProgressColor);
            _progressBarBG->SetColor(goldenProgressBgColor);
            _logoImage->SetArt(SpecialRollArt::kGoldenLogo);
            break;
        // Keeps the colours and logo of the type before.
        case SpecialRollType::empty:
            break;
    }
}

// Both are stopped first, so at most one colour plays; golden and empty have no particles.
void SpecialRollsPanelPresenter::ShowParticlesByType(SpecialRollType type) {
    _blueParticle->Stop();
    _greenParticle->Stop();
    if (type == SpecialRollType::green) _greenParticle->Play();
    if (type == SpecialRollType::blue) _blueParticle->Play();
}

// Works only for a roll on offer, since an effect in force has no line to go to. The height of the
// roll's line is handed to the callback, which does the moving.
void SpecialRollsPanelPresenter::HandleClick() {
    if (_currentSpecialRoll == nullptr || !_glideToLine) return;
    _glideToLine(_currentSpecialRoll->catwalkPosition.y);
}

}  // namespace rf
