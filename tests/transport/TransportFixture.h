#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/ISaveRequester.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/SaveManager.h"
#include "transport/IDeliveryViews.h"
#include "transport/Porter.h"
#include "transport/PorterFactory.h"

namespace rf::test {

struct SaveRequestCounter final : ISaveRequester {
    int requests = 0;
    void ForceSaveData() override { ++requests; }
};

struct AnalyticsRecorder final : IAnalyticsSink {
    std::vector<std::string> events;
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>&) override { events.emplace_back(name); }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
};

struct LiftViewRecorder final : IPorterPresenter {
    std::vector<Porter*> porters;
    void SetPorter(Porter& porter) override { porters.push_back(&porter); }
};

struct ManViewRecorder final : IDeliveryManPresenter {
    Porter* porter = nullptr;
    float shift[3] = {0.0f, 0.0f, 0.0f};
    int shiftCalls = 0;
    int layer = 0;
    bool disposed = false;
    void SetShift(float x, float y, float z) override {
        shift[0] = x;
        shift[1] = y;
        shift[2] = z;
        ++shiftCalls;
    }
    void SetLayer(int l) override { layer = l; }
    void Dispose() override { disposed = true; }
};

// Spawns views the way the delivery man view does: the carrier rests at the
// warehouse.
struct ManViewFactoryRecorder final : IDeliveryManPresenterFactory {
    std::vector<std::unique_ptr<ManViewRecorder>> views;
    IDeliveryManPresenter* Create(Porter& porter) override {
        auto view = std::make_unique<ManViewRecorder>();
        view->porter = &porter;
        porter.isIdleOnWarehouse = true;
        porter.State().progressDistance.SetValue(1.0f);
        views.push_back(std::move(view));
        return views.back().get();
    }
};

struct WarehouseViewRecorder final : IDeliveryPresenter {
    DeliveryState* state = nullptr;
    int setStateCalls = 0;
    bool warehouseArrow = false;
    bool shopArrow = false;
    void SetState(DeliveryState& s) override {
        state = &s;
        ++setStateCalls;
    }
    void SetLiftUpdateEnabled(bool enabled) override { warehouseArrow = enabled; }
    void SetWarehouseUpdateEnabled(bool enabled) override { shopArrow = enabled; }
};

// The state changes of a carrier with the game time at which they happened.
struct StateLog {
    std::vector<std::pair<StateNames, double>> entries;
    Subscription watch;

    void Watch(const Porter& porter, const Scheduler& scheduler) {
        watch = porter.CurrentStateName().SubscribeChanges(
            [this, &scheduler](const StateNames& name) { entries.emplace_back(name, scheduler.Now()); });
    }
    std::vector<StateNames> Names() const {
        std::vector<StateNames> names;
        for (const auto& e : entries) names.push_back(e.first);
        return names;
    }
    int Count(StateNames name) const {
        int n = 0;
        for (const auto& e : entries) n += e.first == name ? 1 : 0;
        return n;
    }
};

// Round numbers: the lift carries 100 at level 1 (doubling per level) and
// rides 1 stop/s (+0.5 per level, at most 2); a delivery man carries 50
// (doubling per level) and a second one is hired at level 3.
inline GameSettings SmallSettings() {
    GameSettings s;
    s.porterSettings.baseCapacity = LargeNumber(100.0);
    s.porterSettings.baseMovementSpeed = 1.0f;
    s.porterSettings.baseSpeedGrowth = 0.5f;
    s.porterSettings.baseUpgradeCost = 10.0f;
    s.porterSettings.baseUpgradeCostGrowth = 2.0f;
    s.porterSettings.porterMilestones = {{1, 9, 2.0f, false}, {10, 10, 3.0f, true}};
    s.deliveryManSettings.baseCapacity = LargeNumber(50.0);
    s.deliveryManSettings.baseUpgradeCost = 5.0f;
    s.deliveryManSettings.baseUpgradeCostGrowth = 3.0f;
    s.deliveryManSettings.incrementPorterMilestones = {3};
    s.deliveryManSettings.capacityMilestones = {{1, 100, 2.0f, false}};
    return s;
}

// A new game as the player data loads it (no save file: validated new
// state), a fake clock, in-memory preferences, recorded analytics and save
// requests, and a scheduler advanced by hand.
class TransportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rf-transport-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        PrefsHelper::Install(&prefs);
        Clock::Install(&clock);
        AnalyticsManager::Install(&analytics);
        GlobalConstant::FreshStart = false;
        settings = {SmallSettings()};
        saveManager = std::make_unique<SaveManager>(std::make_unique<LocalSaveController>("Test-Phrase13", _dir, &io));
        playerData = std::make_unique<PlayerData>(settings, *saveManager);
        ASSERT_TRUE(WaitForData());
        factory = std::make_unique<PorterFactory>(scheduler, saves, *playerData);
    }

    void TearDown() override {
        factory.reset();
        playerData.reset();
        saveManager.reset();
        AnalyticsManager::Install(nullptr);
        Clock::Install(nullptr);
        PrefsHelper::Install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // The load completes on a worker; its result is picked up by a frame.
    bool WaitForData() {
        for (int i = 0; i < 20000 && !playerData->IsDataReady().Value(); ++i) {
            io.Advance(0.0);
            ::usleep(100);
        }
        return playerData->IsDataReady().Value();
    }

    GameState& Game() { return *playerData->GetCurrentState(); }
    CatwalkState& Line(std::size_t i) { return *(*Game().catwalkStates)[i]; }
    DeliveryState& Warehouse() { return *Game().DeliveryState; }
    PorterState& FirstManRecord() { return *Game().deliveryManStates->front(); }

    // Opens line i with `stock` in it.
    void OpenLine(std::size_t i, double stock = 0.0) {
        Line(i).is_active = true;
        Line(i).catwalkMoney.SetValue(LargeNumber(stock));
    }

    std::unique_ptr<Porter> MakeLift() {
        std::vector<MoneySource*> sources;
        for (auto& line : *Game().catwalkStates) sources.push_back(line.get());
        return factory->Create(std::move(sources), Warehouse(), *Game().porterState);
    }

    // A delivery man resting at the warehouse, as his view leaves him.
    std::unique_ptr<Porter> MakeMan() {
        auto man = factory->Create({&Warehouse()}, Game(), FirstManRecord());
        man->ChangeState(StateNames::Idle);
        man->isIdleOnWarehouse = true;
        man->State().progressDistance.SetValue(1.0f);
        return man;
    }

    // Frames of game time: timers first, then the carriers, as a game frame.
    template <class UpdateFn>
    void Run(double seconds, UpdateFn&& update, float dt = 0.05f) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            scheduler.Advance(dt);
            update(dt);
        }
    }
    void Run(Porter& porter, double seconds, float dt = 0.05f) {
        Run(
            seconds, [&](float d) { porter.Update(d); }, dt);
    }
    // Frames until `done` holds; false if it did not within `limit` seconds.
    template <class Done>
    bool RunUntil(Porter& porter, Done&& done, double limit = 60.0, float dt = 0.05f) {
        for (double t = 0.0; t < limit; t += dt) {
            if (done()) return true;
            scheduler.Advance(dt);
            porter.Update(dt);
        }
        return done();
    }

    FakeClock clock{1'700'000'000};
    PreferenceStore prefs = PreferenceStore::InMemory();
    AnalyticsRecorder analytics;
    SaveRequestCounter saves;
    Scheduler io;
    Scheduler scheduler;
    std::vector<GameSettings> settings;
    std::unique_ptr<SaveManager> saveManager;
    std::unique_ptr<PlayerData> playerData;
    std::unique_ptr<PorterFactory> factory;

private:
    std::string _dir;
};

}  // namespace rf::test
