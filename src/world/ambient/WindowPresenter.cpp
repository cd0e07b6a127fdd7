/*
 * Runs a silhouette's cycle of show, fade out, pause and fade in on a single timer. Update moves
 * the opacity, then at 20 s either hides the silhouette or, when paused, rolls the next one; OnTap
 * takes the same hiding path early. The onPause flag tells the two halves of the cycle apart.
 */
#include "world/ambient/WindowPresenter.h"

#include <algorithm>

#include "engine/scene/SpineAnimation.h"

namespace rf {

namespace {
constexpr const char* kSkins[] = {"1", "2", "3", "4"};
}

WindowPresenter::WindowPresenter(SpineAnimation& shadow_, IEffectPlayer& effects, std::array<Audio, kSkinCount> clips,
                                 AmbientRandom random)
    : shadow(shadow_), audioClips(clips), audioSource(effects, clips[0]), _random(std::move(random)) {}

void WindowPresenter::Update(float dt) {
    audioSource.Update(dt);
    const float step = dt / kFadeSeconds;
    // The step is a share of the full fade: a dt of 0.1 s moves 0.25, and min and max stop it at
    // the target.
    _alpha = _alpha < _fadeTarget ? std::min(_fadeTarget, _alpha + step) : std::max(_fadeTarget, _alpha - step);
    Color tint = shadow.GetColor();
    tint.a = static_cast<uint8_t>(std::clamp(_alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    shadow.SetColor(tint);

    _timer += dt;
    if (_timer < kShowSeconds) return;
    if (!onPause) {
        HideCurrentShadowSkin();
    } else {
        _timer = 0.0f;
        RollAnimations();
    }
}

void WindowPresenter::OnTap() {
    // Hiding again during the pause would restart its 5 s.
    if (onPause) return;
    HideCurrentShadowSkin();
    audioSource.Play();
}

void WindowPresenter::HideCurrentShadowSkin() {
    PlayFade(false);
    // The pause is what is left of the 20 s.
    _timer = kShowSeconds - kPauseSeconds;
    onPause = true;
}

void WindowPresenter::RollAnimations() {
    skinNumber = std::clamp(_random ? _random(1, kSkinCount) : 1, 1, kSkinCount);
    // The clip changes only here, so a tap plays the sound of the silhouette it sends away.
    audioSource.SetClip(audioClips[static_cast<std::size_t>(skinNumber - 1)]);
    onPause = false;
    SetRandomSkin();
}

void WindowPresenter::SetRandomSkin() {
    shadow.SetSkin(kSkins[skinNumber - 1]);
    shadow.ClearTrack(0);
    shadow.AddAnimation(0, "animation", true, 0.4f);
    PlayFade(true);
}

void WindowPresenter::PlayFade(bool in) {
    _fadeTarget = in ? 1.0f : 0.0f;
}

}  // namespace rf
