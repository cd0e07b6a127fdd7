#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "sound/Audio.h"
#include "world/ambient/AmbientRandom.h"
#include "world/ambient/AmbientSound.h"

namespace rf {

class IEffectPlayer;
class SpineAnimation;

// A window with a silhouette behind it: one of four shows for 20 s, fades
// out, and 5 s later another, chosen at random, fades in. A tap sends the
// silhouette away at once with its own sound; during the pause a tap does
// nothing. The first frame starts with a fade-out.
class WindowPresenter final : public Component {
public:
    static constexpr float kShowSeconds = 20.0f;
    static constexpr float kPauseSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr int kSkinCount = 4;

    WindowPresenter(SpineAnimation& shadow, IEffectPlayer& effects, std::array<Audio, kSkinCount> audioClips,
                    AmbientRandom random);

    void Update(float dt) override;
    void OnTap();

    int SkinNumber() const { return skinNumber; }
    bool OnPause() const { return onPause; }
    // The silhouette's opacity, 0…1, as the fade clips leave it.
    float ShadowAlpha() const { return _alpha; }

private:
    void HideCurrentShadowSkin();
    void RollAnimations();
    void SetRandomSkin();
    // "FadeInShadow" and "FadeOutShadow".
    void PlayFade(bool in);

    SpineAnimation& shadow;
    std::array<Audio, kSkinCount> audioClips;
    AmbientSound audioSource;
    AmbientRandom _random;
    int skinNumber = 1;
    float _timer = kShowSeconds;
    bool onPause = false;
    float _alpha = 1.0f;
    float _fadeTarget = 1.0f;
};

}  // namespace rf
