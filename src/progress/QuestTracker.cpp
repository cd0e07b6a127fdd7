#include "progress/QuestTracker.h"

#include <algorithm>
#include <utility>

#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"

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

// What the game shows done already: the flags are not saved, so a manager
// hired or a second line bought before a restart (or standing from a run's
// start) counts once its quest comes.
bool StandsDone(QuestType type, const GameState& state) {
    const auto anyAuto = [](const auto& list) {
        return list && std::any_of(list->begin(), list->end(), [](const auto& p) { return p && p->is_auto; });
    };
    switch (type) {
        case QuestType::unlock_line_2_1x:
            return state.catwalkStates && state.catwalkStates->size() > 1 && (*state.catwalkStates)[1] &&
                   (*state.catwalkStates)[1]->is_active;
        case QuestType::hire_shop_manager_1x:
            return anyAuto(state.deliveryManStates);
        case QuestType::hire_lift_manager_1x:
            return state.porterState && state.porterState->is_auto;
        case QuestType::hire_line_manager_1x:
            return anyAuto(state.catwalkStates);
        default:
            return false;
    }
}

}  // namespace

QuestTracker::QuestTracker(PlayerData& playerData, const GameSettings* targetSettings, TutorialStanding tutorial)
    : _playerData(playerData), _targetSettings(targetSettings), _tutorial(std::move(tutorial)) {}

QuestTracker::~QuestTracker() = default;

void QuestTracker::Update() {
    GameState* state = _playerData.IsDataReady().Value() ? _playerData.GetCurrentState() : nullptr;
    if (state != _state) {
        // A new game (or none, while one loads): start over with it.
        Stop();
        const GameSettings* current = _playerData.GetCurrentGameSettings();
        if (state == nullptr || current == nullptr) return;
        Start(*state, *current);
    }
    if (_chain == nullptr) return;
    // The quest object first, so a quest replaced from outside is seen
    // before anything compares against it.
    WatchQuestObject();
    CheckCompletion();
    WatchSignals();
}

int32_t QuestTracker::TargetFor(QuestType type) const {
    return _chain != nullptr ? _chain->TargetFor(type) : 0;
}

void QuestTracker::Start(GameState& state, const GameSettings& current) {
    _state = &state;
    _chain = std::make_unique<QuestChain>(state, _targetSettings != nullptr ? *_targetSettings : current, current,
                                          _tutorial);
    _chain->SetQuestForOldUser();
    _cashWatch = state.playerMoney.Subscribe([this](const LargeNumber&) { CountCash(); });
    _rocketWatch = state.buildRocketProgress.Subscribe([this](const LargeNumber& progress) {
        QuestState* quest = Current();
        if (quest != nullptr && QuestChain::IsRocketQuest(quest->questType)) quest->lnCurrentAmount = progress;
    });
}

void QuestTracker::SetUncollectedCash(const LargeNumber& amount) {
    _uncollected = amount;
    CountCash();
}

void QuestTracker::CountCash() {
    QuestState* quest = Current();
    if (quest == nullptr || !FollowsCash(quest->questType)) return;
    const LargeNumber& cash = _state->Money();
    quest->currentAmount = QuestChain::LNtoInt(cash > _uncollected ? cash - _uncollected : LargeNumber{});
}

void QuestTracker::Stop() {
    _cashWatch.Dispose();
    _rocketWatch.Dispose();
    _chain.reset();
    _state = nullptr;
    _sampled = false;
    _seen = nullptr;
    _needSaveState = false;
    _secondDeliverySampled = false;
}

bool QuestTracker::StartFirstQuest() {
    if (_chain != nullptr) {
        _chain->StartFirstQuest();
        return true;
    }
    // Before the first frame of a loaded game: the same quest, straight.
    GameState* state = _playerData.GetCurrentState();
    if (state == nullptr) return false;
    auto quest = std::make_unique<QuestState>();
    quest->questType = QuestType::produce_rolls_3x;
    quest->targetAmount = 3;
    state->questState = std::move(quest);
    return true;
}

QuestState* QuestTracker::Current() const {
    return _state != nullptr ? _state->questState.get() : nullptr;
}

const QuestState* QuestTracker::CurrentQuest() const {
    if (_state == nullptr) {
        const GameState* state = _playerData.GetCurrentState();
        return state != nullptr ? state->questState.get() : nullptr;
    }
    return Current();
}

QuestType QuestTracker::CurrentType() const {
    const QuestState* quest = CurrentQuest();
    return quest != nullptr ? quest->questType : QuestType::undefined;
}

void QuestTracker::WatchQuestObject() {
    const QuestState* quest = Current();
    if (_sampled && quest == _seen) return;
    _sampled = true;
    _seen = quest;
    if (quest != nullptr && _needSaveState) {
        _needSaveState = false;
        _playerData.SaveCurrentData();
    }
}

void QuestTracker::CheckCompletion() {
    QuestState* quest = Current();
    if (quest == nullptr || quest->questType == QuestType::undefined) return;
    bool isBuildStage = false;
    if (quest->currentAmount > 0 && quest->currentAmount >= quest->targetAmount) {
        isBuildStage = false;
    } else if (quest->lnCurrentAmount.coefficient > 0 && !(quest->lnCurrentAmount < quest->lnTargetAmount)) {
        isBuildStage = true;
    } else {
        return;
    }
    QuestCompletion completion{*quest, isBuildStage};
    _state->questState = _chain->GetNextQuest(*quest);
    // A cash quest starts from the cash, less what is not collected yet.
    CountCash();
    ++_completedCount;
    // The next quest is in before anyone hears of the completion; a save
    // asked for by the completed quest goes with it.
    WatchQuestObject();
    _completed.OnNext(completion);
}

void QuestTracker::WatchSignals() {
    // A counted quest's progress is its signal while it is current. Read as a
    // level, not a change, so a signal raised before its quest came is not
    // lost; progress never goes back.
    const int32_t secondDelivery = _state->secondCuriersRollDelivered;
    const bool secondDeliveryChanged = !_secondDeliverySampled || secondDelivery != _secondDelivery;
    _secondDeliverySampled = true;
    _secondDelivery = secondDelivery;

    QuestState* quest = Current();
    if (quest == nullptr) return;
    if (quest->questType == QuestType::collect_coins_100x) {
        // Counts the cash, at each delivery of the tutorial's second round.
        if (secondDeliveryChanged) quest->currentAmount = QuestChain::LNtoInt(_state->Money());
        return;
    }
    for (const SignalWatch& watch : kSignals) {
        if (watch.type != quest->questType) continue;
        int32_t value = (*_state).*watch.signal;
        if (StandsDone(watch.type, *_state)) value = std::max(value, 1);
        if (value > quest->currentAmount) {
            if (watch.savesAtNextQuest) _needSaveState = true;
            quest->currentAmount = value;
        }
        return;
    }
}

}  // namespace rf
