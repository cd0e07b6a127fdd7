/*
 * Ties the game's systems to the life of the scene: it advances them each frame, saves on a timer,
 * settles time away and reloads the game. Construct has to run before Start, which Update calls if
 * it hasn't run yet. Once the data is ready the boosters get the game state and _canUpdate lets
 * the systems advance; an offline result together with a prepared delivery system leads to the
 * payout and perhaps the welcome-back popup. Save requests only raise _needSave, which SaveTick
 * acts on. Pausing stores the leave time that resuming settles from.
 */
#include "control/GameController.h"

#include <algorithm>
#include <limits>

#include "control/IMainScreenNavigation.h"
#include "control/INotificationsManager.h"
#include "control/ISceneManager.h"
#include "control/ReturnNotifications.h"
#include "control/WelcomeBackData.h"
#include "engine/Clock.h"
#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "production/IMinerSystem.h"
#include "progress/TutorialProgress.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "transport/IDeliverySystem.h"

namespace rf {

namespace {
constexpr float kReferenceScreenWidth = 1125.0f;
constexpr float kTutorShiftAtReference = 50.0f;
}  // namespace

GameController::GameController(Scheduler& scheduler, FrameTime& frameTime, std::mt19937& random)
    : _scheduler(scheduler),
      _frameTime(frameTime),
      _boosters(scheduler),
      _specialRolls(scheduler, random, needSpawnSpecialRoll),
      _self(std::make_shared<GameController*>(this)) {
    // Both ends are included, so the interval is a whole number from 2 to 59; Construct hands it
    // to the special rolls.
    spawnSpecialRollInterval = static_cast<float>(std::uniform_int_distribution<int>(2, 59)(random));
}

// Emptying _self first makes a late delivery callback return early. The subscriptions and the save
// timer end before the pointers their callbacks use are cleared.
GameController::~GameController() {
    *_self = nullptr;
    _lifecycle.Dispose();
    _idleApsSubscription.Dispose();
    _disposables.Clear();
    _saveTimer.Dispose();
    _welcomeBackOffers.clear();
    _boosters.SetState(nullptr);
    _playerData = nullptr;
    _minerSystem = nullptr;
    _deliverySystem = nullptr;
}

void GameController::Construct(PlayerData& playerData, IMinerSystem& minerSystem, IDeliverySystem& deliverySystem,
                               ISceneManager& mySceneManager, IMainScreenNavigation& navigationSystem,
                               INotificationsManager& notificationsManager) {
    _playerData = &playerData;
    _minerSystem = &minerSystem;
    _deliverySystem = &deliverySystem;
    _mySceneManager = &mySceneManager;
    _navigationSystem = &navigationSystem;
    _notificationManager = &notificationsManager;

    // The pointers above are set before subscribing, because a ready signal reported at once makes
    // OnDataReady use _playerData.
    _disposables += playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
    _disposables += minerSystem.GetNeedSaveRP().Subscribe([this](const bool& needSave) {
        if (needSave) {
            _needSave = true;
        }
    });
    _saveTimer = _scheduler.Interval(saveCheckSeconds, [this] { SaveTick(); });
    _specialRolls.Construct(playerData, minerSystem, spawnSpecialRollInterval);
    _frameTime.SetTargetFrameRate(targetFrameRate);
}

void GameController::ListenTo(const AppLifecycle& lifecycle) {
    _lifecycle = lifecycle.Pause().Subscribe([this](const bool& pause) { OnApplicationPause(pause); });
}

void GameController::OnDataReady(bool ready) {
    if (!ready) {
        // The game was cleared (a reload): its records are gone, so nothing
        // may advance or watch them any more.
        _canUpdate = false;
        _boosters.SetState(nullptr);
        return;
    }
    if (_reloading) {
        // The reloaded game belongs to the next main scene, not to this one.
        return;
    }
    _canUpdate = true;
    // The state has to be set before CheckBoosterEvents, which does nothing without one.
    _boosters.SetState(_playerData->GetCurrentState());
    _boosters.SetSettings(_playerData->GetCurrentGameSettings());
    _boosters.CheckBoosterEvents();
}

void GameController::Start() {
    if (_started) {
        return;
    }
    // _started stays false here, so the next Update tries again.
    if (!_playerData) {
        Log::Error("GameController: Start before Construct; nothing is wired");
        return;
    }
    _started = true;
    AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::main_scene_loaded));

    _disposables += _playerData->IsDataReady().Subscribe([this](const bool& ready) {
        if (ready && !_reloading) {
            OnFirstDataReady();
        }
    });

    isCameraReady.SetValueAndForceNotify(true);

    // The latest of both signals, each filtered to true: the delivery runs
    // once both have been seen, and again on every further offline result.
    _disposables += _minerSystem->GetOfflineMinedResult().Subscribe([this](const bool& result) {
        if (result) {
            _offlineResultSeen = true;
            TryOfflineDelivery();
        }
    });
    _disposables += _deliverySystem->Prepared().Subscribe([this](const bool& prepared) {
        if (prepared) {
            _preparedSeen = true;
            TryOfflineDelivery();
        }
    });
}

void GameController::OnFirstDataReady() {
    if (_tutorial != nullptr) _tutorial->Begin();
    _idleApsSubscription =
        _minerSystem->IdleApsSum().Subscribe([this](const LargeNumber& aps) { _boosters.SetLastAps(aps); });
}

void GameController::TryOfflineDelivery() {
    if (_offlineResultSeen && _preparedSeen) {
        DeliverOfflineMoney();
    }
}

void GameController::DeliverOfflineMoney() {
    const int secondsAway = _minerSystem->getLastTimeSkip();
    // Boosters that ran out while the player was away must still be in the list here, or their
    // share of the absence is lost.
    const std::vector<BoosterHistoryEntry> history = _boosters.GenerateBoosterHistory(secondsAway);
    // One report per run, even if the delivery system tells us again later.
    auto reported = std::make_shared<bool>(false);
    // The callback may run after the controller is gone, so it goes through a weak pointer to the
    // _self slot instead of this: either the lock fails or the slot is null.
    std::weak_ptr<GameController*> self = _self;
    _deliverySystem->DeliverOfflineMoney(secondsAway, history, [self, reported](const LargeNumber& total) {
        const auto owner = self.lock();
        if (!owner || !*owner || *reported) {
            return;
        }
        *reported = true;
        GameController& controller = **owner;
        controller._needSave = true;
        OfflineSettlement settled;
        settled.result.minedOffline = total;
        settled.result.timeSpent = controller._minerSystem->getLastTimeSkip();
        settled.welcomeBack = controller._minerSystem->IsWelcomeBackAwailable();
        // Stored before the listener is called, so that it can already read the new settlement.
        controller._lastOfflineSettlement = settled;
        if (controller._onOfflineEarnings) controller._onOfflineEarnings(total, settled.welcomeBack);
        if (settled.welcomeBack) {
            controller.ShowWelcomeBackPopup(total);
        }
    });
}

void GameController::SendClaimedOffline(const LargeNumber& amount) {
    // Measured from the leave time the preferences keep, not from the time
    // the lines skipped. The analytics bridge sends 32-bit integers only, so
    // the seconds are clamped into one rather than dropped.
    const int64_t away = Clock::UnixNow() - PrefsHelper::GetLeaveTime();
    const auto offline = static_cast<int32_t>(
        std::clamp<int64_t>(away, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    AnalyticsManager::SetEventWithParams(
        ToString(AnalyticsKeys::claimed_offline),
        {{std::string(ToString(AnalyticsKeys::offline_time)), AnalyticsValue{offline}},
         {std::string(ToString(AnalyticsKeys::money)), AnalyticsValue{amount.ToString()}}});
}

void GameController::ShowWelcomeBackPopup(const LargeNumber& amount) {
    // Handles of popups already shown are dropped here, so the list keeps only pending ones, which
    // the destructor clears.
    std::erase_if(_welcomeBackOffers, [](const TimerHandle& h) { return !h.IsActive(); });
    // The amount is captured by value, because the caller's reference may be gone a frame later.
    _welcomeBackOffers.push_back(_scheduler.NextFrame([this, amount] {
        WelcomeBackData data;
        data.minedOffline = amount;
        data.timeSpent = _minerSystem ? _minerSystem->getLastTimeSkip() : 0;
        if (_navigationSystem) {
            // The event goes out as soon as the popup is requested, without waiting for an answer;
            // with no navigation neither happens.
            _navigationSystem->ShowWelcomeBack(data);
            SendClaimedOffline(amount);
        }
    }));
}

void GameController::Update(float deltaTime, bool bKeyDown) {
    if (!_started) {
        Start();
    }
    // A reset leaves _canUpdate false through Reload, so the systems don't advance in this frame.
    if (GlobalConstant::isDebug && bKeyDown) {
        DebugReset();
    }
    if (_canUpdate) {
        _minerSystem->Update(deltaTime);
        _deliverySystem->Update(deltaTime);
        _specialRolls.Update(deltaTime);
    }
}

void GameController::SaveTick() {
    // A request made before the game is loaded (or while it is being
    // reloaded) waits for a game to save.
    if (!_needSave || !_canUpdate) {
        return;
    }
    _playerData->SaveCurrentData();
    _needSave = false;
    if (_onSaved) _onSaved();
}

// Saves nothing itself: the next SaveTick that finds a loaded game does, so several requests in
// between cost one save.
void GameController::ForceSaveData() {
    _needSave = true;
}

// Pause and resume form a pair: leaving stops game time, stores the moment and plans the
// notifications; coming back restarts time, settles the gap and dismisses them.
void GameController::OnApplicationPause(bool pause) {
    if (pause) {
        _frameTime.SetTimeScale(0.0f);
        PrefsHelper::SaveLeaveTime(static_cast<int>(Clock::UnixNow()));
        ScheduleReturnNotification();
        return;
    }
    _frameTime.SetTimeScale(1.0f);
    // A leave time of 0 is taken as no absence to settle.
    const int64_t leaveTime = PrefsHelper::GetLeaveTime();
    // Before the game is loaded the start-up settlement covers the time away.
    if (leaveTime != 0 && _canUpdate) {
        const int64_t now = Clock::UnixNow();
        // A green or blue effect lasts seconds of play, not the time away.
        _specialRolls.SettleAbsenceWithoutEffect();
        // Leaving at 1000 and returning at 4600 settles 3600 seconds, starting from 1000. The
        // special rolls are settled first, so that a running effect doesn't carry over into this
        // calculation.
        _minerSystem->CalculateOfflineEarnings(static_cast<int>(now - leaveTime), static_cast<int>(leaveTime));
    }
    if (_notificationManager && _notificationManager->IsInitialized()) {
        _notificationManager->DismissAllNotifications();
    }
}

void GameController::ScheduleReturnNotification() {
    if (!_notificationManager || !_playerData) {
        return;
    }
    const int64_t now = Clock::UnixNow();
    // Each delay counts from the same now, so the gaps between the notifications stay as their
    // table sets them.
    for (const ReturnNotification& n : ReturnNotifications::For(_playerData->HasAllManagers())) {
        std::unique_ptr<LocalNotification> notification = _notificationManager->CreateNotification();
        // A notification that can't be created is skipped, and the others are still scheduled.
        if (!notification) {
            continue;
        }
        notification->title = n.title.Shown();
        notification->body = n.body.Shown();
        notification->smallIcon = ReturnNotifications::smallIcon;
        notification->largeIcon = ReturnNotifications::largeIcon;
        notification->deliveryTimeUnix = now + n.delaySeconds;
        _notificationManager->Schedule(*notification);
    }
}

// Order matters: _reloading is raised before the state is cleared and the sign-in repeated,
// because a ready signal from that sign-in must not wake this controller, whose scene is about to
// be replaced. Without player data nothing happens, and without a scene manager the game is reset
// but no scene loads.
void GameController::Reload(ReloadKind kind) {
    if (!_playerData) {
        return;
    }
    _reloading = true;
    _canUpdate = false;
    GlobalConstant::ResetSceneValues();
    if (_tutorial != nullptr) _tutorial->Reset();
    _playerData->ClearState();
    _playerData->TryToSignIn();
    if (_mySceneManager == nullptr) return;
    // The next run rebuilds the main scene directly; other kinds go back through the loading
    // scene.
    if (kind == ReloadKind::NextRun)
        _mySceneManager->RebuildMainScene();
    else
        _mySceneManager->LoadScene(Scenes::LoadingScene, true, true);
}

float GameController::GetScreenScaleCoef() const {
    return static_cast<float>(_screenWidth) / kReferenceScreenWidth;
}

// A screen 2250 wide gives 2250 / 1125 * 50 = 100.
float GameController::GetTutorShift() const {
    return static_cast<float>(_screenWidth) / kReferenceScreenWidth * kTutorShiftAtReference;
}

void GameController::DebugGiveMoney() {
    if (!GlobalConstant::isDebug || !_playerData) {
        return;
    }
    if (GameState* state = _playerData->GetCurrentState()) {
        state->IncrementMoney(LargeNumber(5.0, 200));
    }
}

void GameController::DebugFreshStart() {
    if (!GlobalConstant::isDebug) {
        return;
    }
    GlobalConstant::FreshStart = true;
    Reload();
    PrefsHelper::DeleteSave();
}

// Makes no isDebug check itself, so the caller has to; Update does.
void GameController::DebugReset() {
    GlobalConstant::FreshStart = true;
    PrefsHelper::DeleteSave();
    Reload();
}

}  // namespace rf
