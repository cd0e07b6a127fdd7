/*
 * Plays quest completions on the panel one at a time and otherwise mirrors the tracker's current
 * quest. The tracker's announcement starts a completion or parks it, and Update advances the timed
 * steps, starts a parked one and redraws. While a completion plays, its own copy of the quest is
 * shown, because the tracker has already moved on.
 */
#include "quests/QuestPanelPresenter.h"

#include <utility>

#include "quests/IQuestPanelView.h"
#include "state/GlobalConstant.h"
#include "state/QuestState.h"

namespace rf {

namespace {

// Hooks may be left empty, so an unset one is skipped.
void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

QuestPanelPresenter::QuestPanelPresenter(QuestTracker& quests, IQuestPanelView& view, QuestPanelHooks hooks)
    : _quests(quests), _view(view), _hooks(std::move(hooks)) {
    _completions = _quests.Completed().Subscribe([this](const QuestCompletion& c) { OnCompleted(c); });
}

// Ends the subscription first, since its handler captures this object.
QuestPanelPresenter::~QuestPanelPresenter() {
    _completions.Dispose();
}

// During a completion the pointer leads into _playing and is valid only until FinishCompletion
// clears it.
const QuestState* QuestPanelPresenter::ShownQuest() const {
    if (_playing) return &_playing->quest;
    return _quests.IsStarted() ? _quests.CurrentQuest() : nullptr;
}

void QuestPanelPresenter::Update(float deltaSeconds) {
    AdvanceCompletion(deltaSeconds);
    // Checked after the advance, so a parked completion can start in the frame the previous one
    // ends. It gets its full delay, as this frame's time is already spent.
    if (_step == Step::Idle && _pending) {
        const QuestCompletion next = std::move(*_pending);
        _pending.reset();
        BeginCompletion(next);
    }
    Redraw();
}

void QuestPanelPresenter::OnCompleted(const QuestCompletion& completion) {
    // One completion plays at a time; a later one waits for it.
    if (_step == Step::Idle && !_pending) {
        BeginCompletion(completion);
    } else {
        _pending = completion;
    }
}

void QuestPanelPresenter::BeginCompletion(const QuestCompletion& completion) {
    _playing = completion;
    _step = Step::BeforeHide;
    _stepTimer = kHideDelay;
    // Puts the completed quest's final progress on the panel before the hide delay runs.
    Redraw();
    Call(_hooks.playCompleteQuestSound);
    if (!completion.isBuildStage) return;
    Call(_hooks.forceCloseCurrentScreen);
    const int stage = QuestChain::StageNumber(completion.quest.questType);
    // Without a stage number the camera and picture are left alone, but the timed steps still run.
    if (stage < 0) return;
    if (_hooks.rocket.stagePosition && _hooks.moveCameraTo) _hooks.moveCameraTo(_hooks.rocket.stagePosition(stage));
    // The next stage pops in with the burst.
    if (_hooks.rocket.showOrHideStage) _hooks.rocket.showOrHideStage(stage + 1, false);
}

// Takes at most one step per call, and time overshooting a delay is dropped. With frames of 0.2 s,
// the 0.5 s delay goes 0.3, 0.1, -0.1 and the hide animation starts on the third frame. A rocket
// stage then waits a fixed 1.5 s instead of watching the animation.
void QuestPanelPresenter::AdvanceCompletion(float deltaSeconds) {
    switch (_step) {
        case Step::Idle:
            return;
        case Step::BeforeHide:
            _stepTimer -= deltaSeconds;
            if (_stepTimer > 0.0f) return;
            _view.PlayHideAnimation();
            if (_playing->isBuildStage) {
                _step = Step::WaitRocketStage;
                _stepTimer = kRocketStageDelay;
            } else {
                _step = Step::WaitHideAnimation;
            }
            return;
        case Step::WaitHideAnimation:
            if (!_view.IsAnimationPlaying()) FinishCompletion();
            return;
        case Step::WaitRocketStage:
            _stepTimer -= deltaSeconds;
            if (_stepTimer <= 0.0f) FinishCompletion();
            return;
    }
}

void QuestPanelPresenter::FinishCompletion() {
    _step = Step::Idle;
    // Moved out and cleared before the redraw, so that ShownQuest returns the tracker's current
    // quest again.
    const QuestCompletion done = std::move(*_playing);
    _playing.reset();
    if (done.isBuildStage && _hooks.rocket.playStageCompleteEffect)
        _hooks.rocket.playStageCompleteEffect(QuestChain::StageNumber(done.quest.questType));
    if (done.isBuildStage) Call(_hooks.unblockCamera);
    Redraw();
    const QuestState* next = ShownQuest();
    if (next == nullptr || next->questType == QuestType::undefined) return;
    // The panel stayed shown through the hide animation, so Redraw does not bring the next quest
    // in by itself.
    Call(_hooks.playNewQuestSound);
    _view.PlayShowAnimation();
}

void QuestPanelPresenter::Redraw() {
    const QuestState* quest = ShownQuest();
    if (quest == nullptr || quest->questType == QuestType::undefined) {
        if (_view.IsShown()) _view.SetShown(false);
        // Forces the progress to be written again when a quest next appears, even with equal
        // amounts.
        _drawnValid = false;
        return;
    }
    if (!_view.IsShown()) {
        _view.SetShown(true);
        Call(_hooks.playNewQuestSound);
        _view.PlayShowAnimation();
    }
    if (!_nameShown || _shownName != quest->questType || _language.Changed()) {
        _nameShown = true;
        _shownName = quest->questType;
        _view.SetQuestName(Tr(GlobalConstant::QuestName(quest->questType).c_str()));
    }
    // Holds both the integer and the large-number amounts, so a change in either kind is noticed;
    // unchanged frames skip measuring and setting the text.
    const Drawn now{quest->questType, quest->currentAmount, quest->targetAmount, quest->lnCurrentAmount,
                    quest->lnTargetAmount};
    if (_drawnValid && now == _drawn) return;
    _drawnValid = true;
    _drawn = now;
    _progress.Measure(*quest);
    _view.SetProgress(_progress.Text(), _progress.Bar());
}

}  // namespace rf
