#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Reactive.h"
#include "transport/IDeliverySystem.h"
#include "transport/OfflineReplay.h"

namespace rf {

class GameState;
class PlayerData;
class PorterState;
class IPorterFactory;
class IDeliveryManPresenterFactory;
class IDeliveryPresenter;

// Owns the lift and the delivery men of the current game: builds them when
// the player data is ready, runs them each frame (after the lines), upgrades
// them, hands them to managers and runs them through offline periods.
class DeliverySystem final : public IDeliverySystem {
public:
    DeliverySystem(PlayerData& playerData, IPorterFactory& porterFactory,
                   IDeliveryManPresenterFactory& deliveryManFactory, IPorterPresenter& mainPorterPresenter,
                   IDeliveryPresenter& deliveryPresenter);
    ~DeliverySystem() override;
    DeliverySystem(const DeliverySystem&) = delete;
    DeliverySystem& operator=(const DeliverySystem&) = delete;

    // Builds the carriers whenever the player data is ready.
    void Construct();
    // Where "milestone_reached" goes until there is a sound manager.
    void SetPlaySound(std::function<void(std::string_view)> playSound) { _playSound = std::move(playSound); }
    // How the carriers replay offline periods (the tests' and benchmarks'
    // reference replays every step).
    void SetOfflineReplay(OfflineReplay replay) { _offlineReplay = replay; }
    OfflineReplay GetOfflineReplay() const { return _offlineReplay; }

    void Update(float deltaTime) override;
    Porter* GetMainPorter() override { return mainPorter.get(); }
    const std::vector<Porter*>& DeliveryManPorters() const override { return _deliveryManPorterList; }
    const LNReactiveProperty& TotalDeliveryCapacity() const override { return deliveryManTotalCapacity; }
    const LNReactiveProperty& ShopDeliveryAps() const override { return deliveryAps; }
    const std::vector<IDeliveryManPresenter*>& DeliveryManPresenters() const override { return _deliveryManPresenters; }
    IPorterPresenter& MainPorterPresenter() override { return *_mainPorterPresenter; }
    const ReactiveProperty<bool>& Prepared() const override { return _prepared; }

    LargeNumber CalculateNextLevelDeliveryCapacity() override;
    void UpgradeDeliveryManToNextLevel() override;
    void UpgradeMainPorterToNextLevel() override;
    void WarehouseManagerBought() override;
    void LiftManagerBought() override;
    void LiftUpdateEnabled(bool enabled) override;
    void WarehouseUpdateEnabled(bool enabled) override;
    // The player's taps on the carriers: a resting carrier starts (its
    // TryToActivate, with the tutorial's finish callback or none). Every
    // tap counts for the analytics. TapLift is false without a lift.
    bool TapLift(std::function<void()> onFinishCycle = nullptr);
    void TapDeliveryMan(Porter& man, std::function<void()> onFinishCycle = nullptr);
    void DeliverOfflineMoney(int getLastTimeSkip, const std::vector<BoosterHistoryEntry>& boosterHistory,
                             std::function<void(const LargeNumber&)> onDone) override;
    void Dispose() override;

private:
    void SetState(GameState& currentState);
    void CreateMainPorter(GameState& currentState);
    void CreateDeliveryMan(GameState& currentState, PorterState& record);
    void CreateAnotherPorter();
    void ConfigureTwoPorters();
    void SubscribeToDeliveryManCapacity(Porter& porter);
    void RecalculateDeliveryCapacity();
    void RefreshWarehouseView();
    bool IsHiringLevel(int level) const;
    void ReleaseCarriers();
    void OnOfflineProfit(std::size_t man, const LargeNumber& amount);

    PlayerData* _playerData;
    IPorterFactory* _porterFactory;
    IDeliveryManPresenterFactory* _deliveryManFactory;
    IPorterPresenter* _mainPorterPresenter;
    IDeliveryPresenter* _deliveryPresenter;
    std::function<void(std::string_view)> _playSound;
    OfflineReplay _offlineReplay = OfflineReplay::CountCycles;

    GameState* _currentState = nullptr;
    std::unique_ptr<Porter> mainPorter;
    std::vector<std::unique_ptr<Porter>> deliveryManPorters;
    std::vector<Porter*> _deliveryManPorterList;
    std::vector<IDeliveryManPresenter*> _deliveryManPresenters;

    LNReactiveProperty deliveryManTotalCapacity;
    LNReactiveProperty deliveryAps{LargeNumber(1.0)};
    ReactiveProperty<bool> _prepared{false};
    // Set while the player data holds no game (between a clear and a load)
    // and after Dispose: the operations then do nothing.
    bool _suspended = false;

    SubscriptionBag _compDisposable;
    SubscriptionBag _carrierSubscriptions;

    // The men's settled amounts, paired one by one in list order.
    SubscriptionBag _offlineReport;
    std::vector<std::deque<LargeNumber>> _offlineQueues;
    std::function<void(const LargeNumber&)> _onOfflineDone;
};

}  // namespace rf
