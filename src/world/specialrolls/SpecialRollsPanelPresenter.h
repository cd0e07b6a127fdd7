#pragma once

#include <functional>
#include <string>

#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"
#include "screens/hud/HudLayout.h"
#include "sound/Audio.h"
#include "state/SpecialRollType.h"

namespace rf {

class Animator;
class Button;
class CanvasGroup;
class IEffectPlayer;
class Node;
class ParticleEffect;
class PlayerData;
class RadialProgressImage;
class SpecialRoll;
class SpecialRollEffect;
class Sprite;
class Text;

// The canvas panel that announces the special roll on offer, or the green
// or blue effect that runs: the kind's logo inside a coloured radial
// countdown (clockwise for an offer, counter-clockwise for an effect), the
// seconds left, the effect's particles, a sound when it shows and when it
// hides after a countdown ran out. A tap while a roll is on offer glides
// the camera to the roll's line.
//
// It only shows: offering, withdrawing and ending rolls and effects (and the
// spawn flag) belong to the special rolls of the game controller, whose
// frame runs before Tick. Each frame it compares the game state's roll and
// effect with what it shows and follows a new one from its start.
class SpecialRollsPanelPresenter final : public Component {
public:
    // The panel's square in canvas units.
    static constexpr float kSize = HudLayout::kDiscSize;
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.25f;

    // Gets the world y of the roll's line.
    using GlideToLine = std::function<void(float worldY)>;

    // A new child "SpecialRollPanel" of the canvas, hidden. `effects` may be
    // null (silent).
    static SpecialRollsPanelPresenter& Create(Node& canvas, PlayerData& playerData, IEffectPlayer* effects,
                                              GlideToLine glideToLine);

    SpecialRollsPanelPresenter(PlayerData& playerData, IEffectPlayer* effects, GlideToLine glideToLine);
    ~SpecialRollsPanelPresenter() override;

    Audio startSound = Audio::shop_open;
    Audio completeSound = Audio::popup_closed;
    Color greenProgressColor{125, 255, 120, 255};
    Color greenProgressBgColor{48, 102, 46, 255};
    Color blueProgressColor{107, 255, 255, 255};
    Color blueProgressBgColor{38, 94, 94, 255};
    Color goldenProgressColor{255, 204, 0, 255};
    Color goldenProgressBgColor{97, 77, 0, 255};

    // Keeps the panel below the HUD's top bar, at the canvas's right edge.
    void SetCanvasSize(Vec2 size);
    // Once a frame, after the simulation.
    void Tick(float dt);
    // The tap: with a roll on offer, the camera glides to its line.
    void HandleClick();

    // A roll, or an effect of a kind other than empty, is current.
    bool IsAvailableSpecialRoll() const;
    void SetProgressBarColors(SpecialRollType type);
    void ShowParticlesByType(SpecialRollType type);

    // What the panel shows.
    float Alpha() const;
    bool IsShown() const { return Alpha() >= 1.0f; }
    bool IsHiding() const { return _hiding; }
    float Progress() const { return _progress; }
    const RadialProgressImage& Ring() const { return *_progressBar; }
    const RadialProgressImage& RingBackground() const { return *_progressBarBG; }
    const std::string& LogoArt() const;
    const std::string& TimeText() const;
    bool IsGreenParticlePlaying() const;
    bool IsBlueParticlePlaying() const;
    Button& TapButton() const { return *_button; }
    const SpecialRoll* CurrentRoll() const { return _currentSpecialRoll; }
    const SpecialRollEffect* CurrentEffect() const { return _currentSpecialRollEffect; }

private:
    void Build(Node& node);
    void SubscribeToEffectEvents();
    void SubscribeToRollEvents();
    void OnEffectTimeLeft(int64_t value);
    void OnRollTimeLeft(int64_t value);
    void UpdatePanelData();
    void ShowPanel();
    void HidePanel();
    void FinishHide();
    void UpdateRing(float dt);
    void ShowTimeLeft(int64_t seconds);

    PlayerData& _playerData;
    IEffectPlayer* _effects;
    GlideToLine _glideToLine;

    CanvasGroup* _canvasGroup = nullptr;
    Animator* _animation = nullptr;
    Button* _button = nullptr;
    RadialProgressImage* _progressBar = nullptr;
    RadialProgressImage* _progressBarBG = nullptr;
    Sprite* _logoImage = nullptr;
    Text* _timeText = nullptr;
    Text* _timeShadow = nullptr;
    ParticleEffect* _greenParticle = nullptr;
    ParticleEffect* _blueParticle = nullptr;

    const SpecialRollEffect* _currentSpecialRollEffect = nullptr;
    const SpecialRoll* _currentSpecialRoll = nullptr;
    bool _isEffectSubscribed = false;
    bool _isRollSubscribed = false;
    // The last countdown values seen; the records' timers change them.
    int64_t _effectTimeSeen = 0;
    int64_t _rollTimeSeen = 0;
    bool _effectTimeKnown = false;
    bool _rollTimeKnown = false;
    float _progress = 1.0f;
    float _timer = 0.0f;
    float _duration = 0.0f;
    // ShowPanel waits one frame before it shows.
    bool _showPending = false;
    bool _hiding = false;
    int64_t _shownSeconds = -1;
    std::string _timeBuffer;
    std::string _logLine;
};

}  // namespace rf
