/*
 * Moves money in two stages: the lift carries from the lines into the warehouse's DeliveryState,
 * and the delivery men carry from there into the GameState. A readiness signal from the player
 * data builds every carrier from the saved records, and a later load tears them down and builds
 * anew. Upgrades, manager purchases, frame updates and offline runs then walk the same list of
 * men, whose order also pairs the offline amounts. While _suspended is set, those operations
 * return early, because the records behind the carriers may be gone.
 */
#include "transport/DeliverySystem.h"

#include <algorithm>
#include <utility>

#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/IDeliveryViews.h"
#include "transport/IPorterFactory.h"
#include "transport/Porter.h"

namespace rf {

namespace {
constexpr std::string_view kMilestoneSound = "milestone_reached";
}  // namespace

DeliverySystem::DeliverySystem(PlayerData& playerData, IPorterFactory& porterFactory,
                               IDeliveryManPresenterFactory& deliveryManFactory, IPorterPresenter& mainPorterPresenter,
                               IDeliveryPresenter& deliveryPresenter)
    : _playerData(&playerData),
      _porterFactory(&porterFactory),
      _deliveryManFactory(&deliveryManFactory),
      _mainPorterPresenter(&mainPorterPresenter),
      _deliveryPresenter(&deliveryPresenter) {}

// Dispose may already have run by hand, so its steps have to bear being repeated.
DeliverySystem::~DeliverySystem() {
    Dispose();
}

void DeliverySystem::Construct() {
    _compDisposable += _playerData->IsDataReady().Subscribe([this](const bool& ready) {
        if (!ready) {
            // The records are gone until the next load; the carriers keep still.
            _suspended = mainPorter != nullptr;
            return;
        }
        // Ready without a current game changes nothing: existing carriers and _suspended stay as
        // they were.
        if (GameState* state = _playerData->GetCurrentState()) {
            SetState(*state);
        }
    });
}

void DeliverySystem::SetState(GameState& currentState) {
    // A second load replaces the carriers of the first instead of adding to them.
    ReleaseCarriers();
    _suspended = false;
    // Not owned, and not reset when readiness turns false, so the upgrades check _suspended before
    // they reach for it.
    _currentState = &currentState;
    CreateMainPorter(currentState);
    if (currentState.deliveryManStates) {
        for (const auto& record : *currentState.deliveryManStates) {
            CreateDeliveryMan(currentState, *record);
        }
    }
    if (_deliveryManPresenters.size() == 2) {
        ConfigureTwoPorters();
    }
    RefreshWarehouseView();
    // Set last, so an observer that reacts to it finds the lift, the men and their views already
    // in place.
    _prepared.SetValue(true);
}

void DeliverySystem::CreateMainPorter(GameState& currentState) {
    // A copy taken now: it holds every line, bought or not, and availability
    // is read live, so lines bought later become reachable.
    std::vector<MoneySource*> sources;
    // Without line states the lift is still built, over an empty source list.
    if (currentState.catwalkStates) {
        sources.reserve(currentState.catwalkStates->size());
        for (const auto& line : *currentState.catwalkStates) {
            sources.push_back(line.get());
        }
    }
    mainPorter = _porterFactory->Create(std::move(sources), *currentState.DeliveryState, *currentState.porterState);
    _mainPorterPresenter->SetPorter(*mainPorter);
}

void DeliverySystem::CreateDeliveryMan(GameState& currentState, PorterState& record) {
    // The warehouse is a man's only source, and the game state itself receives what he unloads.
    std::vector<MoneySource*> sources{currentState.DeliveryState.get()};
    std::unique_ptr<Porter> porter = _porterFactory->Create(std::move(sources), currentState, record);
    // Whatever start it chose, a delivery man begins at rest.
    porter->ChangeState(StateNames::Idle);
    // The carrier lives on the heap, so this reference and the raw pointer in the list stay valid
    // when the owning vector grows or reallocates.
    Porter& man = *porter;
    deliveryManPorters.push_back(std::move(porter));
    _deliveryManPorterList.push_back(&man);
    // He must be in the list by now, because the recalculation sums the list and would otherwise
    // miss him.
    SubscribeToDeliveryManCapacity(man);
    // The view puts him at the warehouse (isIdleOnWarehouse, stop 1).
    _deliveryManPresenters.push_back(_deliveryManFactory->Create(man));
}

void DeliverySystem::CreateAnotherPorter() {
    if (!_currentState) {
        return;
    }
    PorterState& record = _currentState->CreateNewDeliveryManState();
    // Automatic whether or not the delivery manager is hired.
    record.startTimeDelay = 1.0f;
    record.is_auto = true;
    CreateDeliveryMan(*_currentState, record);
    ConfigureTwoPorters();
}

// Sets the first two views apart, 0.2 to either side, and puts the second on layer 1. Further
// views keep the place they were spawned in.
void DeliverySystem::ConfigureTwoPorters() {
    if (_deliveryManPresenters.size() < 2) {
        return;
    }
    _deliveryManPresenters[0]->SetShift(-0.2f, 0.0f, 0.0f);
    _deliveryManPresenters[1]->SetShift(0.2f, 0.0f, 0.0f);
    _deliveryManPresenters[1]->SetLayer(1);
}

void DeliverySystem::SubscribeToDeliveryManCapacity(Porter& porter) {
    _carrierSubscriptions += porter.Capacity().Subscribe([this](const LargeNumber&) { RecalculateDeliveryCapacity(); });
}

// Sums afresh instead of adding differences, so it holds whichever man changed. Men of 100 and 50
// give a total of 150 and a shown rate of 0.2 x 150 = 30.
void DeliverySystem::RecalculateDeliveryCapacity() {
    LargeNumber sum;
    for (const Porter* man : _deliveryManPorterList) {
        sum = LargeNumber::AddNonAlloc(sum, sum, man->Capacity().Value());
    }
    // The rate goes out before the total, so a listener to the total can already read the matching
    // rate.
    deliveryAps.SetValue(LargeNumber::MulDoubleNonAlloc({}, sum, kDeliveryApsShare));
    deliveryManTotalCapacity.SetValue(sum);
}

void DeliverySystem::RefreshWarehouseView() {
    if (_currentState && _currentState->DeliveryState) {
        _deliveryPresenter->SetState(*_currentState->DeliveryState);
    }
}

bool DeliverySystem::IsHiringLevel(int level) const {
    // The player data pointer is null after Dispose; without settings no level hires.
    const GameSettings* settings = _playerData ? _playerData->GetCurrentGameSettings() : nullptr;
    if (!settings) {
        return false;
    }
    const auto& levels = settings->deliveryManSettings.incrementPorterMilestones;
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

LargeNumber DeliverySystem::CalculateNextLevelDeliveryCapacity() {
    LargeNumber total;
    if (_suspended) {
        return total;
    }
    // Keeps the last man's capacity at the next level, to stand in for the newcomer's. With two
    // men who would each carry 40 at a hiring level, the result is 40 + 40 + 40 = 120.
    LargeNumber last;
    int nextLevel = 0;
    for (const Porter* man : _deliveryManPorterList) {
        nextLevel = man->State().porterLevel + 1;
        last = man->CalculateCapacityForLevel(nextLevel);
        total = LargeNumber::AddNonAlloc(total, total, last);
    }
    // The man that upgrade hires starts at that level too.
    if (!_deliveryManPorterList.empty() && IsHiringLevel(nextLevel)) {
        total = LargeNumber::AddNonAlloc(total, total, last);
    }
    return total;
}

// Levels go up before the hiring test, so the test sees the level just reached, as the forecast in
// CalculateNextLevelDeliveryCapacity does. Both read a single man's level, which relies on the men
// sharing one.
void DeliverySystem::UpgradeDeliveryManToNextLevel() {
    if (_suspended || _deliveryManPorterList.empty()) {
        return;
    }
    // Hiring appends to the list; count only the men there before.
    const std::size_t count = _deliveryManPorterList.size();
    for (std::size_t i = 0; i < count; ++i) {
        _deliveryManPorterList[i]->IncrementLevel();
    }
    if (IsHiringLevel(_deliveryManPorterList.front()->State().porterLevel)) {
        CreateAnotherPorter();
        if (_playSound) {
            _playSound(kMilestoneSound);
        }
    }
    RefreshWarehouseView();
}

void DeliverySystem::UpgradeMainPorterToNextLevel() {
    if (_suspended || !mainPorter) {
        return;
    }
    mainPorter->IncrementLevel();
    RefreshWarehouseView();
}

void DeliverySystem::WarehouseManagerBought() {
    if (_suspended) {
        return;
    }
    for (Porter* man : _deliveryManPorterList) {
        // Set even when the warehouse is empty; only the immediate start depends on stock.
        man->State().is_auto = true;
        // With an empty warehouse they set off by themselves once stock arrives.
        if (_currentState && _currentState->DeliveryState && _currentState->DeliveryState->Money().coefficient > 0.0) {
            man->TryToActivate(nullptr);
        }
    }
}

void DeliverySystem::LiftManagerBought() {
    if (_suspended || !mainPorter) {
        return;
    }
    mainPorter->State().is_auto = true;
    // Unlike the men, the lift is started without looking at its sources' stock first.
    mainPorter->TryToActivate(nullptr);
}

void DeliverySystem::LiftUpdateEnabled(bool enabled) {
    _deliveryPresenter->SetLiftUpdateEnabled(enabled);
}

void DeliverySystem::WarehouseUpdateEnabled(bool enabled) {
    _deliveryPresenter->SetWarehouseUpdateEnabled(enabled);
}

bool DeliverySystem::TapLift(std::function<void()> onFinishCycle) {
    if (!mainPorter) return false;
    mainPorter->TryToActivate(std::move(onFinishCycle));
    AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::elevator_clicked));
    return true;
}

void DeliverySystem::TapDeliveryMan(Porter& man, std::function<void()> onFinishCycle) {
    man.TryToActivate(std::move(onFinishCycle));
    AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::deliveryman_clicked));
}

void DeliverySystem::Update(float deltaTime) {
    if (_suspended) {
        return;
    }
    // The lift goes first, so what it unloads in this frame is in the warehouse when the men are
    // updated.
    if (mainPorter) {
        mainPorter->Update(deltaTime);
    }
    // By index: a finished cycle's callback may hire a man meanwhile.
    for (std::size_t i = 0; i < _deliveryManPorterList.size(); ++i) {
        // The size is read again each round, so a man hired during the loop gets his first update
        // in the same frame.
        _deliveryManPorterList[i]->Update(deltaTime);
    }
}

void DeliverySystem::DeliverOfflineMoney(int getLastTimeSkip, const std::vector<BoosterHistoryEntry>& boosterHistory,
                                         std::function<void(const LargeNumber&)> onDone) {
    // Returning here leaves onDone uncalled and the previous report's subscriptions in place.
    if (!mainPorter || _suspended) {
        return;
    }
    // A new report replaces the last one, so one absence is reported once.
    _offlineReport.Clear();
    _onOfflineDone = std::move(onDone);
    // One empty queue per man, index for index with the list; this has to precede the
    // subscriptions, whose handler drops amounts that have no queue.
    _offlineQueues.assign(_deliveryManPorterList.size(), {});

    // The lift first, without boosters: the men then carry from the warehouse
    // it filled, one after another.
    mainPorter->DeliverOfflineMoney(getLastTimeSkip, nullptr, _offlineReplay);
    for (Porter* man : _deliveryManPorterList) {
        man->DeliverOfflineMoney(getLastTimeSkip, &boosterHistory, _offlineReplay);
    }

    // Subscribed only after every carrier has run. With no delivery men there is nothing to
    // subscribe to, and onDone is not called.
    for (std::size_t i = 0; i < _deliveryManPorterList.size(); ++i) {
        _offlineReport += _deliveryManPorterList[i]->OfflineProfitSwapRP().Subscribe(
            [this, i](const LargeNumber& amount) { OnOfflineProfit(i, amount); });
    }
}

// Waits until each man has an amount, then reports one from each as a sum. If the first brings 30
// and then 5 before the second brings 20, the report is 50 and the 5 stays queued for the next
// round.
void DeliverySystem::OnOfflineProfit(std::size_t man, const LargeNumber& amount) {
    if (man >= _offlineQueues.size()) {
        return;
    }
    _offlineQueues[man].push_back(amount);
    const bool complete = std::all_of(_offlineQueues.begin(), _offlineQueues.end(),
                                      [](const std::deque<LargeNumber>& q) { return !q.empty(); });
    if (!complete) {
        return;
    }
    LargeNumber sum;
    for (auto& queue : _offlineQueues) {
        sum = LargeNumber::AddNonAlloc(sum, sum, queue.front());
        queue.pop_front();
    }
    // Called after the queues are popped, so an amount arriving from inside the callback meets
    // them in a settled state.
    if (_onOfflineDone) {
        _onOfflineDone(sum);
    }
}

// Subscriptions are cut first, so disposing a carrier cannot set off a recalculation or a report
// over a half-cleared list. Views and raw pointers go before the carriers they refer to are
// destroyed. _compDisposable is left alone, since SetState runs from that subscription and later
// loads need it.
void DeliverySystem::ReleaseCarriers() {
    _carrierSubscriptions.Clear();
    _offlineReport.Clear();
    _offlineQueues.clear();
    if (mainPorter) {
        mainPorter->Dispose();
    }
    for (auto& man : deliveryManPorters) {
        man->Dispose();
    }
    for (IDeliveryManPresenter* view : _deliveryManPresenters) {
        // Disposed but not deleted, as the factory owns the views.
        view->Dispose();
    }
    _deliveryManPresenters.clear();
    _deliveryManPorterList.clear();
    deliveryManPorters.clear();
    mainPorter.reset();
}

void DeliverySystem::Dispose() {
    // The carriers stay (views may still hold them) but do nothing more.
    _suspended = true;
    _compDisposable.Clear();
    _carrierSubscriptions.Clear();
    _offlineReport.Clear();
    _onOfflineDone = nullptr;
    if (mainPorter) {
        mainPorter->Dispose();
    }
    for (auto& man : deliveryManPorters) {
        man->Dispose();
    }
    // The two presenters are kept, because the arrow switches and MainPorterPresenter still
    // dereference them. A null _currentState makes RefreshWarehouseView and CreateAnotherPorter do
    // nothing.
    _deliveryManFactory = nullptr;
    _playerData = nullptr;
    _porterFactory = nullptr;
    _currentState = nullptr;
}

}  // namespace rf
