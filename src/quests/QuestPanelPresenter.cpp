#include "quests/QuestPanelPresenter.h"

#include <utility>

#include "quests/IQuestPanelView.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

// The int signals that feed a counted quest, as the game state holds them.
struct SignalWatch {
    QuestType type;
    int32_t GameState::*signal;
    bool savesAtNextQuest;
};

constexpr SignalWatch kSignals[] = {
    {QuestType::produce_rolls_3x, &GameState::firstLineRollCounter, false},
    {QuestType::deliver_rolls_to_shop_1x, &GameState::firstElevatorDelivered, false},
    {QuestType::deliver_rolls_to_residents_1x, &GameState::firstCuriersRollDelivered, false},
    {QuestType::upgrade_line_1x, &GameState::firstLineUpgraded, false},
    {QuestType::hire_shop_manager_1x, &GameState::shopManagerHired, true},
    {QuestType::hire_lift_manager_1x, &GameState::liftManagerHired, false},
    {QuestType::hire_line_manager_1x, &GameState::lineManagerHired, false},
    {QuestType::unlock_line_2_1x, &GameState::secondLineUnlocked, false},
};

bool FollowsCash(QuestType type) {
    return type == QuestType::collect_coins_300x || type == QuestType::collect_coins_1000x ||
           type == QuestType::collect_coins_2000x;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

QuestPanelPresenter::QuestPanelPresenter(PlayerData& playerData, const GameSettings* targetSettings,
                                         IQuestPanelView& view, QuestPanelHooks hooks, TutorialProgress tutorial)
    : _playerData(playerData),
      _targetSettings(targetSettings),
      _view(view),
      _hooks(std::move(hooks)),
      _tutorial(std::move(tutorial)) {}

QuestPanelPresenter::~QuestPanelPresenter() = default;

void QuestPanelPresenter::Update(float deltaSeconds) {
    if (_chain == nullptr) {
        if (!_playerData.IsDataReady().Value()) return;
        Start();
        if (_chain == nullptr) return;
    }
    // The quest object first, so a new quest is seen before anything
    // compares against it.
    WatchQuestObject();
    if (_isSubscribed) {
        CheckCompletion();
        WatchSignals();
    }
    AdvanceCompletion(deltaSeconds);
}

void QuestPanelPresenter::Start() {
    GameState* state = _playerData.GetCurrentState();
    const GameSettings* current = _playerData.GetCurrentGameSettings();
    if (state == nullptr || current == nullptr) return;
    _state = state;
    _chain = std::make_unique<QuestChain>(*state, _targetSettings != nullptr ? *_targetSettings : *current, *current,
                                          _tutorial);
    _chain->SetQuestForOldUser();
}

bool QuestPanelPresenter::StartFirstQuest() {
    if (_chain == nullptr) return false;
    _chain->StartFirstQuest();
    return true;
}

QuestState* QuestPanelPresenter::Current() const {
    if (_state == nullptr || !_sampled) return nullptr;
    QuestState* quest = _state->questState.get();
    // Replaced since the last look: not ours until the watch has seen it.
    return quest == _seen && quest != nullptr ? quest : nullptr;
}

void QuestPanelPresenter::WatchQuestObject() {
    const QuestState* quest = _state->questState.get();
    const QuestType type = quest != nullptr ? quest->questType : QuestType::undefined;
    if (_sampled && quest == _seen && type == _seenType) return;
    _sampled = true;
    _seen = quest;
    _seenType = type;
    OnQuestObject();
}

void QuestPanelPresenter::OnQuestObject() {
    // The guard holds only while the completed object is still current.
    if (_seen != _completedQuest) _completedQuest = nullptr;
    UpdatePanelData();
    if (Current() == nullptr) return;
    if (_needSaveState) {
        _needSaveState = false;
        _playerData.SaveCurrentData();
    }
    if (!_isSubscribed) SubscribeToQuestEvents();
}

void QuestPanelPresenter::SubscribeToQuestEvents() {
    _isSubscribed = true;
    _cashWatch = _state->playerMoney.Subscribe([this](const LargeNumber& cash) {
        const QuestState* quest = Current();
        if (quest != nullptr && FollowsCash(quest->questType)) UpdateCurrentProgress(QuestChain::LNtoInt(cash));
    });
    _rocketWatch = _state->buildRocketProgress.Subscribe([this](const LargeNumber& progress) {
        const QuestState* quest = Current();
        if (quest != nullptr && QuestChain::IsRocketQuest(quest->questType)) UpdateCurrentProgress(progress);
    });
}

void QuestPanelPresenter::CheckCompletion() {
    const QuestState* quest = Current();
    if (quest == nullptr || _step != Step::Idle || quest == _completedQuest) return;
    if (quest->currentAmount > 0 && quest->currentAmount >= quest->targetAmount) {
        CompleteCurrentQuest(false);
    } else if (quest->lnCurrentAmount.coefficient > 0 && !(quest->lnCurrentAmount < quest->lnTargetAmount)) {
        CompleteCurrentQuest(true);
    }
}

void QuestPanelPresenter::WatchSignals() {
    // A counted quest's progress is its signal while it is current. Read as a
    // level, not a change, so a signal raised while the quest before was
    // still completing is not lost; progress never goes back.
    const int32_t secondDelivery = _state->secondCuriersRollDelivered;
    const bool secondDeliveryChanged = !_secondDeliverySampled || secondDelivery != _secondDelivery;
    _secondDeliverySampled = true;
    _secondDelivery = secondDelivery;

    const QuestState* quest = Current();
    if (quest == nullptr) return;
    if (quest->questType == QuestType::collect_coins_100x) {
        // Counts the cash, at each delivery of the tutorial's second round.
        if (secondDeliveryChanged) UpdateCurrentProgress(QuestChain::LNtoInt(_state->Money()));
        return;
    }
    for (const SignalWatch& watch : kSignals) {
        if (watch.type != quest->questType) continue;
        const int32_t value = (*_state).*watch.signal;
        if (value > quest->currentAmount) {
            if (watch.savesAtNextQuest) _needSaveState = true;
            UpdateCurrentProgress(value);
        }
        return;
    }
}

void QuestPanelPresenter::UpdateCurrentProgress(int32_t value) {
    QuestState* quest = Current();
    if (quest == nullptr) return;
    quest->currentAmount = value;
    UpdatePanelData();
}

void QuestPanelPresenter::UpdateCurrentProgress(const LargeNumber& value) {
    QuestState* quest = Current();
    if (quest == nullptr) return;
    quest->lnCurrentAmount = value;
    UpdatePanelData();
}

void QuestPanelPresenter::UpdatePanelData() {
    const QuestState* quest = Current();
    if (quest == nullptr || quest->questType == QuestType::undefined) {
        if (_view.IsShown()) _view.SetShown(false);
        return;
    }
    if (!_view.IsShown()) {
        _view.SetShown(true);
        Call(_hooks.playNewQuestSound);
        _view.PlayShowAnimation();
    }
    if (!_nameShown || _shownName != quest->questType) {
        _nameShown = true;
        _shownName = quest->questType;
        _view.SetQuestName(GlobalConstant::QuestName(quest->questType));
    }
    _progress.Measure(*quest);
    _view.SetProgress(_progress.Text(), _progress.Bar());
}

void QuestPanelPresenter::CompleteCurrentQuest(bool isBuildStage) {
    const QuestState* quest = Current();
    _completedQuest = quest;
    _step = Step::BeforeHide;
    _stepTimer = kHideDelay;
    _stepIsBuildStage = isBuildStage;
    Call(_hooks.playCompleteQuestSound);
    if (!isBuildStage) return;
    Call(_hooks.forceCloseCurrentScreen);
    const int stage = QuestChain::StageNumber(quest->questType);
    if (stage < 0) return;
    if (_hooks.rocket.stagePosition && _hooks.moveCameraTo) _hooks.moveCameraTo(_hooks.rocket.stagePosition(stage));
    // The next stage pops in with the burst.
    if (_hooks.rocket.showOrHideStage) _hooks.rocket.showOrHideStage(stage + 1, false);
}

void QuestPanelPresenter::AdvanceCompletion(float deltaSeconds) {
    switch (_step) {
        case Step::Idle:
            return;
        case Step::BeforeHide:
            _stepTimer -= deltaSeconds;
            if (_stepTimer > 0.0f) return;
            _view.PlayHideAnimation();
            if (_stepIsBuildStage) {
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
    const QuestState* completed = Current();
    if (_stepIsBuildStage) Call(_hooks.rocket.playStageCompleteEffect);
    // Replaced from outside meanwhile: that quest stands.
    if (completed != nullptr && completed == _completedQuest) {
        _state->questState = _chain->GetNextQuest(*completed);
        WatchQuestObject();
    }
    if (_stepIsBuildStage) Call(_hooks.unblockCamera);
    const QuestState* next = Current();
    if (next == nullptr || next->questType == QuestType::undefined) return;
    Call(_hooks.playNewQuestSound);
    _view.PlayShowAnimation();
}

}  // namespace rf
