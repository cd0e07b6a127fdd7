#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "control/GameController.h"
#include "control/IMainScreenNavigation.h"
#include "control/INotificationsManager.h"
#include "control/ISceneManager.h"
#include "engine/Clock.h"
#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "production/IMinerSystem.h"
#include "progress/QuestTracker.h"
#include "progress/TutorialProgress.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/SaveManager.h"
#include "transport/IDeliverySystem.h"
#include "transport/IDeliveryViews.h"

namespace rf::test {

inline constexpr const char* kPassPhrase = "Controller-Test-Phrase";

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the unique name over the X characters in place, so the pattern has to be
        // a writable string of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-controller-XXXXXX").string();
        _path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // Two copies would share one folder, and the first to die would remove it under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// Collects log lines while alive; the default sink comes back afterwards.
class LogCapture {
public:
    LogCapture() {
        // The sink holds `this`, which is why the class can be neither copied nor assigned. The
        // lock keeps the list whole if lines come from more than one thread.
        Log::SetSink([this](LogLevel, std::string_view message) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(message);
        });
    }
    ~LogCapture() {
        Log::SetSink([](LogLevel, std::string_view message) {
            // A string_view need not end in a zero byte, so the length is passed along with the
            // pointer.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Counts lines equal to the whole text; a line that merely contains it does not count.
    int Count(std::string_view text) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& l : _lines) n += l == text ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

class RecordingAnalytics final : public IAnalyticsSink {
public:
    // Keeps the names alone; the parameters are dropped, so tests can count events but not look
    // into them.
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>&) override { events.emplace_back(name); }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& e : events) n += e == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> events;
};

class RecordingNotifications final : public INotificationsManager {
public:
    bool IsInitialized() const override { return initialized; }
    std::unique_ptr<LocalNotification> CreateNotification() override {
        // The index counts from 0 and includes refused calls: with `refused` = {1} the first call
        // succeeds, the second yields null and the third succeeds again.
        const int index = created++;
        if (refused.count(index)) return nullptr;
        return std::make_unique<LocalNotification>();
    }
    void Schedule(const LocalNotification& n) override { scheduled.push_back(n); }
    void DismissAllNotifications() override { ++dismissals; }

    bool initialized = true;
    std::set<int> refused;  // CreateNotification calls that yield none
    int created = 0;
    int dismissals = 0;
    std::vector<LocalNotification> scheduled;
};

class RecordingNavigation final : public IMainScreenNavigation {
public:
    void ShowWelcomeBack(const WelcomeBackData& data) override { welcomeBacks.push_back(data); }
    std::vector<WelcomeBackData> welcomeBacks;
};

class RecordingSceneManager final : public ISceneManager {
public:
    void LoadScene(Scenes scene, bool shouldFade, bool shouldChangeSceneMusic) override {
        loads.emplace_back(scene, shouldFade, shouldChangeSceneMusic);
    }
    std::vector<std::tuple<Scenes, bool, bool>> loads;
};

// The line system as the controller sees it, with its signals in the test's
// hands. A settlement raises the offline-result signal as the real one does.
class FakeMinerSystem final : public IMinerSystem {
public:
    void Update(float deltaTime) override {
        ++updates;
        lastDelta = deltaTime;
        // The delivery double can write to the same list, so a test can read the order in which
        // the controller updates the two.
        if (calls) calls->push_back("miner");
    }
    const ReactiveProperty<bool>& GetNeedSaveRP() const override { return needSave; }
    void CalculateOfflineEarnings(int timeToSkip, int lastSaveTime) override {
        settlements.emplace_back(timeToSkip, lastSaveTime);
        // Set before the signal below, because a listener may ask for the time skip while it is
        // being notified.
        lastTimeSkip = timeToSkip;
        // Forced, because the value is still true after an earlier settlement, and a second one
        // must be signalled as well.
        offlineResult.SetValueAndForceNotify(true);
    }
    bool IsWelcomeBackAwailable() const override { return welcomeBackAvailable; }
    const ReactiveProperty<bool>& GetOfflineMinedResult() const override { return offlineResult; }
    int getLastTimeSkip() const override { return lastTimeSkip; }
    const LNReactiveProperty& IdleApsSum() const override { return idleApsSum; }
    const std::vector<ICatwalkPresenter*>& GetCatwalks() const override { return catwalks; }

    ReactiveProperty<bool> needSave{false};
    ReactiveProperty<bool> offlineResult{false};
    LNReactiveProperty idleApsSum;
    int lastTimeSkip = 0;
    bool welcomeBackAvailable = false;
    int updates = 0;
    float lastDelta = 0.0f;
    std::vector<std::pair<int, int>> settlements;
    std::vector<ICatwalkPresenter*> catwalks;
    // Not owned; null means that the order of updates is not recorded.
    std::vector<std::string>* calls = nullptr;
};

// MainPorterPresenter returns a reference, so the delivery double needs a real object to hand out
// even though nothing is shown.
class NullPorterPresenter final : public IPorterPresenter {
public:
    void SetPorter(Porter&) override {}
};

// The delivery system as the controller sees it: it records the offline runs
// and reports `offlineTotal` to onDone, as if the men had brought it in.
class FakeDeliverySystem final : public IDeliverySystem {
public:
    struct Run {
        int secondsAway;
        std::vector<BoosterHistoryEntry> history;
    };

    void Update(float) override {
        ++updates;
        if (calls) calls->push_back("delivery");
    }
    Porter* GetMainPorter() override { return nullptr; }
    const std::vector<Porter*>& DeliveryManPorters() const override { return _men; }
    const LNReactiveProperty& TotalDeliveryCapacity() const override { return _capacity; }
    const LNReactiveProperty& ShopDeliveryAps() const override { return _aps; }
    const std::vector<IDeliveryManPresenter*>& DeliveryManPresenters() const override { return _views; }
    IPorterPresenter& MainPorterPresenter() override { return _porterView; }
    const ReactiveProperty<bool>& Prepared() const override { return prepared; }
    LargeNumber CalculateNextLevelDeliveryCapacity() override { return {}; }
    void UpgradeDeliveryManToNextLevel() override {}
    void UpgradeMainPorterToNextLevel() override {}
    void WarehouseManagerBought() override {}
    void LiftManagerBought() override {}
    void LiftUpdateEnabled(bool) override {}
    void WarehouseUpdateEnabled(bool) override {}
    void DeliverOfflineMoney(int getLastTimeSkip, const std::vector<BoosterHistoryEntry>& boosterHistory,
                             std::function<void(const LargeNumber&)> onDone) override {
        // The run is stored before onDone is called, so it is already on record for whatever the
        // callback does. onDone runs inside this call, so the caller has its total before the
        // method returns.
        runs.push_back({getLastTimeSkip, boosterHistory});
        onDone(offlineTotal);
        // A report repeated later must not open a second offer.
        if (reportTwice) onDone(offlineTotal);
    }
    void Dispose() override {}

    ReactiveProperty<bool> prepared{false};
    LargeNumber offlineTotal{1234.0};
    bool reportTwice = false;
    int updates = 0;
    std::vector<Run> runs;
    std::vector<std::string>* calls = nullptr;

private:
    std::vector<Porter*> _men;
    std::vector<IDeliveryManPresenter*> _views;
    LNReactiveProperty _capacity;
    LNReactiveProperty _aps;
    NullPorterPresenter _porterView;
};

// The process-wide pieces every controller test installs: fake clock,
// in-memory preferences, analytics recorder; reset afterwards.
class ControllerEnvironment : public ::testing::Test {
protected:
    // Runs before the members of derived fixtures are built, so player data and controllers
    // created there already find the fakes in place.
    ControllerEnvironment() {
        GlobalConstant::ResetForTests();
        Clock::Install(&clock);
        PrefsHelper::Install(&prefs);
        AnalyticsManager::Install(&analytics);
    }
    // The derived members are gone by now, while this class's own still live, so the global
    // pointers are cleared before the objects behind them are destroyed.
    ~ControllerEnvironment() override {
        AnalyticsManager::Install(nullptr);
        PrefsHelper::Install(nullptr);
        Clock::Install(nullptr);
        GlobalConstant::ResetForTests();
    }

    // A fixed start makes Unix times repeatable; it moves only when a test advances it, not with
    // the scheduler.
    FakeClock clock{1'700'000'000};
    PreferenceStore prefs = PreferenceStore::InMemory();
    RecordingAnalytics analytics;
    Scheduler scheduler;
    FrameTime frameTime;
    // A fixed seed gives the same random sequence on each run.
    std::mt19937 random{12345};
};

// The controller over a real player data (a new game in a temp folder) and
// doubles of both systems and the platform seams.
class ControllerFixture : public ControllerEnvironment {
protected:
    // Creates the data side only. The load may still be under way at the end, and the controller
    // waits for Build, so a test can change the state, or the doubles, before the controller sees
    // them.
    ControllerFixture() {
        manager = std::make_unique<SaveManager>(
            std::make_unique<LocalSaveController>(kPassPhrase, folder.Path(), &scheduler));
        playerData = std::make_unique<PlayerData>(settings, *manager);
        quests = std::make_unique<QuestTracker>(*playerData);
        tutorial = std::make_unique<TutorialProgress>(*playerData, *quests);
    }
    ~ControllerFixture() override {
        // The controller goes before the data and doubles it refers to; the flush then lets its
        // last writes finish while the folder is still there.
        controller.reset();
        Storage().Flush();
    }

    LocalStorageHelper& Storage() { return manager->Controller().Storage(); }

    // Lets the load started by the player data finish, without moving game time.
    void FinishLoading() {
        // Flushing does the storage's part, and advancing by 0 runs the callbacks waiting on the
        // scheduler; the load may need several such rounds. After 100 the loop gives up and the
        // check below fails the test, instead of hanging it.
        for (int i = 0; i < 100 && !playerData->IsDataReady().Value(); ++i) {
            Storage().Flush();
            scheduler.Advance(0.0);
        }
        ASSERT_TRUE(playerData->IsDataReady().Value()) << "the new game did not load";
    }

    // Call it only after FinishLoading: the current state is dereferenced without a check.
    GameState& State() { return *playerData->GetCurrentState(); }

    void Build() {
        // Needs FinishLoading first if the test relies on a loaded game. Calling it again replaces
        // the controller, with the same data and doubles behind it.
        controller = std::make_unique<GameController>(scheduler, frameTime, random);
        controller->SetTutorial(tutorial.get());
        controller->Construct(*playerData, miner, delivery, scenes, navigation, notifications);
    }

    // One frame as the main loop runs it: timers first, then the controller.
    void Frame(float dt = 1.0f / 60.0f, bool bKeyDown = false) {
        scheduler.Advance(dt);
        controller->Update(dt, bKeyDown);
    }

    // The game is saved: writes that reached the file so far.
    int SavesWritten() {
        // The flush comes first so that writes still under way are counted. The count is a running
        // total, so a test compares it with an earlier value to see whether something new was
        // saved.
        Storage().Flush();
        return Storage().SucceededWriteCount();
    }

    // Every manager hired: the lift, each delivery man and line 0.
    void HireAllManagers() {
        State().porterState->is_auto = true;
        for (auto& m : *State().deliveryManStates) m->is_auto = true;
        (*State().catwalkStates)[0]->is_auto = true;
    }

    // Declared first and so destroyed last, after the save manager that writes into it.
    TempFolder folder;
    // One game with default settings, independent of the settings file.
    std::vector<GameSettings> settings{GameSettings{}};
    std::unique_ptr<SaveManager> manager;
    std::unique_ptr<PlayerData> playerData;
    std::unique_ptr<QuestTracker> quests;
    std::unique_ptr<TutorialProgress> tutorial;
    // The doubles stand before the controller in the class, so they outlive it.
    FakeMinerSystem miner;
    FakeDeliverySystem delivery;
    RecordingSceneManager scenes;
    RecordingNavigation navigation;
    RecordingNotifications notifications;
    std::unique_ptr<GameController> controller;
};

}  // namespace rf::test
