#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "quests/QuestChain.h"
#include "quests/QuestPanelHooks.h"
#include "quests/QuestProgress.h"
#include "settings/GameSettings.h"

namespace rf {

class GameState;
class IQuestPanelView;
class PlayerData;
class QuestState;

// The quest chain as the main screen runs it: once the data is ready it gives
// an old save its quest, then every frame watches the current quest object,
// the completion of counted and rocket quests and the signals that feed the
// current quest's progress, in that order, redraws the panel, and plays the
// timed completion that installs the next quest.
//
// A quest completes once: while its completion runs, and after, further
// progress of the same quest starts nothing.
class QuestPanelPresenter {
public:
    // Seconds of the completion's steps.
    static constexpr float kHideDelay = 0.5f;
    static constexpr float kRocketStageDelay = 1.5f;

    // `targetSettings`: the first settings of the list, whose targets the
    // counted quests take; null: the current game's (a list of one).
    QuestPanelPresenter(PlayerData& playerData, const GameSettings* targetSettings, IQuestPanelView& view,
                        QuestPanelHooks hooks, TutorialProgress tutorial = TutorialProgress::FromPrefs());
    ~QuestPanelPresenter();
    QuestPanelPresenter(const QuestPanelPresenter&) = delete;
    QuestPanelPresenter& operator=(const QuestPanelPresenter&) = delete;

    void Update(float deltaSeconds);

    // The rocket's view hands its side over when it exists.
    void SetRocketStageHooks(RocketStageHooks rocket) { _hooks.rocket = std::move(rocket); }
    // For the tutorial: stores the chain's first quest (picked up next frame).
    // False before the data is ready.
    bool StartFirstQuest();

    bool IsStarted() const { return _chain != nullptr; }
    bool IsCompleting() const { return _step != Step::Idle; }
    // The quest the panel shows, or null.
    const QuestState* CurrentQuest() const { return Current(); }
    const QuestProgress& Progress() const { return _progress; }

private:
    enum class Step { Idle, BeforeHide, WaitHideAnimation, WaitRocketStage };

    void Start();
    QuestState* Current() const;
    void WatchQuestObject();
    void OnQuestObject();
    void SubscribeToQuestEvents();
    void CheckCompletion();
    void WatchSignals();
    void UpdateCurrentProgress(int32_t value);
    void UpdateCurrentProgress(const LargeNumber& value);
    void UpdatePanelData();
    void CompleteCurrentQuest(bool isBuildStage);
    void AdvanceCompletion(float deltaSeconds);
    void FinishCompletion();

    PlayerData& _playerData;
    const GameSettings* _targetSettings;
    IQuestPanelView& _view;
    QuestPanelHooks _hooks;
    TutorialProgress _tutorial;

    GameState* _state = nullptr;
    std::unique_ptr<QuestChain> _chain;
    QuestProgress _progress;

    // The quest-object watch: the object and its type as last seen.
    bool _sampled = false;
    const QuestState* _seen = nullptr;
    QuestType _seenType = QuestType::undefined;
    QuestType _shownName = QuestType::undefined;
    bool _nameShown = false;

    bool _isSubscribed = false;
    bool _needSaveState = false;
    bool _secondDeliverySampled = false;
    int32_t _secondDelivery = 0;
    Subscription _cashWatch;
    Subscription _rocketWatch;

    Step _step = Step::Idle;
    float _stepTimer = 0.0f;
    bool _stepIsBuildStage = false;
    const QuestState* _completedQuest = nullptr;
};

}  // namespace rf
