#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control/ads/RewardedVideoAdsState.h"
#include "engine/Reactive.h"
#include "engine/i18n/Translate.h"
#include "screens/ProgressBarHelper.h"
#include "screens/adapters/NodeRectTarget.h"

namespace rf {

class Boosters;
class Button;
class GameState;
class IEffectPlayer;
class Node;
class PlayerData;
class RewardedAdsHelper;
class ScenePopupShell;
class Text;

// The booster popup's content: the video booster's quote (Boosters) as the
// time left (light bar, out of the most a booster run can reach) and what
// one more video would give (dark bar), and the watch control while the
// quote offers a video. A video watched is handed to the boosters, which
// grant it.
class BoosterPopupPresenter {
public:
    // Fills the shell's panel and initialises the ads helper. Everything
    // must outlive it.
    BoosterPopupPresenter(ScenePopupShell& shell, RewardedAdsHelper& rewardAdsHelper, IEffectPlayer& effects,
                          Boosters& boosters);
    ~BoosterPopupPresenter();
    BoosterPopupPresenter(const BoosterPopupPresenter&) = delete;
    BoosterPopupPresenter& operator=(const BoosterPopupPresenter&) = delete;

    // Follows the current game once the player data is ready.
    void Construct(PlayerData& playerData);
    // The booster time display of this game.
    void SubscribeToEvents(GameState& state);

    // A tap on the watch control.
    void Watch();
    void Redraw(int64_t timeLeft);
    // The bars' frame (and the texts again after a change of language).
    void Update();

    bool IsWaitingForVideo() const { return _waitForResult.IsActive(); }
    Node& SmallButton() const { return _smallButton; }
    Node& LargeButton() const { return _largeButton; }
    Node& ProgressTexts() const { return _progressTexts; }
    Button& WatchAdButton() const { return _watchAdButton; }
    const Text& SmallButtonText() const { return _smallButtonText; }
    const Text& LargeButtonText() const { return _largeButtonText; }
    const Text& RemainingTimeText() const { return _remainingTimeText; }
    const ProgressBarHelper& DarkProgressBar() const { return darkProgressBar; }
    const ProgressBarHelper& LightProgressBar() const { return lightProgressBar; }

private:
    void OnAdsState(RewardedVideoAdsState state);

    ScenePopupShell& _shell;
    RewardedAdsHelper& _rewardAdsHelper;
    IEffectPlayer& _effects;
    Boosters& _boosters;
    GameState* _state = nullptr;

    Node& _progressTexts;
    Text& _remainingTimeText;
    Node& _darkFill;
    Node& _lightFill;
    Node& _smallButton;
    Button& _watchAdButton;
    Text& _smallButtonText;
    Node& _largeButton;
    Text& _largeButtonText;
    NodeRectTarget _darkRect;
    NodeRectTarget _lightRect;
    ProgressBarHelper darkProgressBar;
    ProgressBarHelper lightProgressBar;

    std::string _nextVideoText;
    Text* _maxText = nullptr;
    I18n::LanguageWatch _language;

    Subscription _waitForResult;
    Subscription _timeLeft;
    Subscription _ready;
};

}  // namespace rf
