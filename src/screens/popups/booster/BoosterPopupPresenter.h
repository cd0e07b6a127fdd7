#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control/ads/RewardedVideoAdsState.h"
#include "engine/Reactive.h"
#include "screens/ProgressBarHelper.h"
#include "screens/adapters/NodeRectTarget.h"

namespace rf {

class Button;
class GameState;
class IEffectPlayer;
class Node;
class PlayerData;
class RewardedAdsHelper;
class ScenePopupShell;
class Text;

// The booster popup's content: a rewarded video doubles the income for two
// hours, more videos extend the booster, and after six in one booster run
// the popup stops offering more until the booster has run out. It shows the
// time left (light bar, out of twelve hours) and what one more video would
// give (dark bar).
class BoosterPopupPresenter {
public:
    static constexpr int64_t boosterDuration = 7200;
    static constexpr int maxAdsAllowed = 6;
    static constexpr int64_t maxBoosterDuration = 43200;
    static constexpr float kBoosterFactor = 2.0f;

    // Grants a booster: (factor, seconds, is an ads booster).
    using AddBooster = std::function<void(float coof, int64_t duration, bool isAds)>;

    // Fills the shell's panel and initialises the ads helper.
    BoosterPopupPresenter(ScenePopupShell& shell, RewardedAdsHelper& rewardAdsHelper, IEffectPlayer& effects,
                          AddBooster addBooster);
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
    // The bars' frame.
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
    AddBooster _addBooster;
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

    Subscription _waitForResult;
    Subscription _timeLeft;
    Subscription _ready;
};

}  // namespace rf
