#pragma once

#include <cstdint>
#include <optional>

#include "engine/Reactive.h"
#include "engine/i18n/Translate.h"
#include "progress/QuestTracker.h"
#include "quests/QuestPanelHooks.h"
#include "quests/QuestProgress.h"

namespace rf {

class IQuestPanelView;
class QuestState;

// The quest panel: shows the current quest's name and progress, and plays
// each completion the quest tracker announces. A completion keeps the
// completed quest on the panel for its animation (half a second, the hide
// animation, and for a rocket stage the camera on the rocket until the
// stage's burst), then shows the quest that is already current. The quests
// themselves move on in the tracker, not here.
class QuestPanelPresenter {
public:
    // Seconds of the completion's steps.
    static constexpr float kHideDelay = 0.5f;
    static constexpr float kRocketStageDelay = 1.5f;

    QuestPanelPresenter(QuestTracker& quests, IQuestPanelView& view, QuestPanelHooks hooks);
    ~QuestPanelPresenter();
    QuestPanelPresenter(const QuestPanelPresenter&) = delete;
    QuestPanelPresenter& operator=(const QuestPanelPresenter&) = delete;

    void Update(float deltaSeconds);

    // The rocket's view hands its side over when it exists.
    void SetRocketStageHooks(RocketStageHooks rocket) { _hooks.rocket = std::move(rocket); }

    bool IsCompleting() const { return _step != Step::Idle; }
    // The quest on the panel (the completed one while its completion
    // plays), or null.
    const QuestState* ShownQuest() const;
    const QuestProgress& Progress() const { return _progress; }

private:
    enum class Step { Idle, BeforeHide, WaitHideAnimation, WaitRocketStage };
    struct Drawn {
        QuestType type = QuestType::undefined;
        int32_t current = 0;
        int32_t target = 0;
        LargeNumber lnCurrent;
        LargeNumber lnTarget;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    void OnCompleted(const QuestCompletion& completion);
    void BeginCompletion(const QuestCompletion& completion);
    void AdvanceCompletion(float deltaSeconds);
    void FinishCompletion();
    void Redraw();

    QuestTracker& _quests;
    IQuestPanelView& _view;
    QuestPanelHooks _hooks;
    QuestProgress _progress;
    Subscription _completions;

    std::optional<QuestCompletion> _playing;
    std::optional<QuestCompletion> _pending;
    Step _step = Step::Idle;
    float _stepTimer = 0.0f;

    bool _drawnValid = false;
    Drawn _drawn;
    bool _nameShown = false;
    I18n::LanguageWatch _language;
    QuestType _shownName = QuestType::undefined;
};

}  // namespace rf
