#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "control/Boosters.h"
#include "control/OfflineSettlement.h"
#include "control/SpecialRolls.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "state/BoosterHistoryEntry.h"
#include "state/ISaveRequester.h"

namespace rf {

class AppLifecycle;
class FiniteBooster;
class FrameTime;
class IDeliverySystem;
class IMainScreenNavigation;
class IMinerSystem;
class INotificationsManager;
class ISceneManager;
class PlayerData;

// The main scene's game loop: once the player data is ready it advances the
// line system and then the delivery system every frame. It batches save
// requests into at most one save per 3-second tick, settles the time spent in
// the background, schedules the return notifications, starts the tutorial
// for new players, reloads on request, and hosts the boosters, the special
// rolls and the offline money delivery with its welcome-back offer.
//
// Its timers run on the scheduler, which the main loop advances (by the
// scaled frame duration) before it calls Update.
class TutorialProgress;

class GameController final : public ISaveRequester {
public:
    static constexpr double saveCheckSeconds = 3.0;
    static constexpr int targetFrameRate = 60;

    // The engine pieces it runs on; `random` draws the special-roll interval.
    GameController(Scheduler& scheduler, FrameTime& frameTime, std::mt19937& random);
    ~GameController() override;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Called once by the composition root.
    void Construct(PlayerData& playerData, IMinerSystem& minerSystem, IDeliverySystem& deliverySystem,
                   ISceneManager& mySceneManager, IMainScreenNavigation& navigationSystem,
                   INotificationsManager& notificationsManager);
    // Takes the background and foreground notifications from the platform.
    void ListenTo(const AppLifecycle& lifecycle);
    // The tutorial's progress, which the first frame begins for a new player
    // and a reload sets back. Must outlive the controller.
    void SetTutorial(TutorialProgress* tutorial) { _tutorial = tutorial; }

    // The first frame's wiring; Update runs it if nobody did. Runs once.
    void Start();
    // One frame of `deltaTime` game seconds. `bKeyDown`: the B key went down
    // this frame (a debug reset, only with the debug flag).
    void Update(float deltaTime, bool bKeyDown = false);
    // true: going to the background; false: coming back.
    void OnApplicationPause(bool pause);

    // Clears the game and loads the save again: through the loading scene,
    // or for the next run in place behind its summary.
    enum class ReloadKind { LoadingScreen, NextRun };
    void Reload(ReloadKind kind = ReloadKind::LoadingScreen);
    void ForceSaveData() override;

    void SetScreenWidth(int pixels) { _screenWidth = pixels; }
    float GetScreenScaleCoef() const;
    float GetTutorShift() const;

    // Boosters and offline earnings.
    const LNReactiveProperty& IdleApsBoosted() const { return _boosters.IdleApsBoosted(); }
    const LargeNumber& LastAps() const { return _boosters.LastAps(); }
    void CheckApsBoosters() { _boosters.CheckApsBoosters(); }
    std::vector<BoosterHistoryEntry> GenerateBoosterHistory(int timeSkip) const {
        return _boosters.GenerateBoosterHistory(timeSkip);
    }
    void CheckBoosterEvents() { _boosters.CheckBoosterEvents(); }
    void SubscribeToBoosterTimeLeft(FiniteBooster& booster) { _boosters.SubscribeToBoosterTimeLeft(booster); }
    void AddBoosterToState(float coof, int64_t duration, bool isAds) {
        _boosters.AddBoosterToState(coof, duration, isAds);
    }
    int AdsBoostersGranted() const { return _boosters.AdsGranted(); }
    // The video booster's quote and grant.
    Boosters& VideoBoosters() { return _boosters; }
    // Special rolls: the line views show the offer and take its tap there.
    SpecialRoll* SetRandomSpecialRoll() { return _specialRolls.SetRandomSpecialRoll(); }
    SpecialRolls& GetSpecialRolls() { return _specialRolls; }

    // Opens the welcome-back popup one frame later.
    void ShowWelcomeBackPopup(const LargeNumber& amount);
    // "claimed_offline": the time away and what it earned, as the popup opens.
    static void SendClaimedOffline(const LargeNumber& amount);
    // The last settlement of time away (start-up or a return from the
    // background); empty before the first.
    const std::optional<OfflineSettlement>& LastOfflineSettlement() const { return _lastOfflineSettlement; }
    // Told of every settled return: the cash brought in for the time away,
    // already in the cash, and whether the welcome-back popup offers it.
    void SetOfflineEarningsListener(std::function<void(const LargeNumber& total, bool offered)> listener) {
        _onOfflineEarnings = std::move(listener);
    }
    // Told after every save the 3-second tick makes (records kept beside the
    // save are written with it).
    void SetSavedListener(std::function<void()> listener) { _onSaved = std::move(listener); }

    // Debug facilities (the views wire them to buttons in development builds).
    void DebugGiveMoney();
    void DebugFreshStart();

    ReactiveProperty<bool> isCameraReady{false};
    ReactiveProperty<bool> needSpawnSpecialRoll{true};
    float spawnSpecialRollInterval = 0.0f;

    bool CanUpdate() const { return _canUpdate; }
    bool NeedSave() const { return _needSave; }

private:
    void OnDataReady(bool ready);
    void OnFirstDataReady();
    void SaveTick();
    void ScheduleReturnNotification();
    void TryOfflineDelivery();
    void DeliverOfflineMoney();
    void DebugReset();

    Scheduler& _scheduler;
    FrameTime& _frameTime;
    PlayerData* _playerData = nullptr;
    IMinerSystem* _minerSystem = nullptr;
    IDeliverySystem* _deliverySystem = nullptr;
    ISceneManager* _mySceneManager = nullptr;
    IMainScreenNavigation* _navigationSystem = nullptr;
    INotificationsManager* _notificationManager = nullptr;

    bool _needSave = false;
    bool _canUpdate = false;
    bool _started = false;
    bool _reloading = false;
    bool _offlineResultSeen = false;
    bool _preparedSeen = false;
    int _screenWidth = 1125;

    Boosters _boosters;
    TutorialProgress* _tutorial = nullptr;
    SpecialRolls _specialRolls;
    SubscriptionBag _disposables;
    Subscription _idleApsSubscription;
    TimerHandle _saveTimer;
    std::vector<TimerHandle> _welcomeBackOffers;
    std::optional<OfflineSettlement> _lastOfflineSettlement;
    Subscription _lifecycle;
    // Callbacks handed to the systems may outlive the controller.
    std::shared_ptr<GameController*> _self;
    std::function<void(const LargeNumber&, bool)> _onOfflineEarnings;
    std::function<void()> _onSaved;
};

}  // namespace rf
