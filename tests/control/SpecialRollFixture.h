#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "control/SpecialRolls.h"
#include "production/ICatwalkPresenter.h"
#include "production/MinerGenerator.h"

namespace rf::test {

// A line view that is only there: the special rolls ask it for its line.
class PlainLineView final : public ICatwalkPresenter {
public:
    explicit PlainLineView(int id) : _id(id) {}
    void SetGenerator(IMinerGenerator&) override {}
    void SetPositionY(float) override {}
    void SetUnlockAvailable() override {}
    int GetCatwalkId() const override { return _id; }
    void Dispose() override {}

private:
    int _id;
};

// Real line generators (owned, one worker each) with views the test shows
// and hides. Nothing mines: the lines' numbers stay put.
class SpecialRollLines final : public IMinerSystem {
public:
    // One line per profit per cycle; every cycle lasts `period` seconds.
    SpecialRollLines(const std::vector<double>& profits, double period) {
        for (std::size_t i = 0; i < profits.size(); ++i) {
            MinerSettings line;
            line.initialRevenue = LargeNumber(profits[i]);
            line.baseGrowthRate = 1.1;
            line.basePeriod = period;
            line.rigCostMultiplier = 1.5;
            line.rigBaseCost = LargeNumber(4.0);
            line.id = static_cast<int>(i);
            line.EarningReceiveFraction = 1.1f;
            _settings.minerSettings.push_back(line);
        }
        for (MinerSettings& line : _settings.minerSettings) {
            auto state = std::make_unique<CatwalkState>();
            state->id = line.id;
            state->is_active = true;
            state->levelCount = 1;
            auto generator = std::make_unique<MinerGenerator>(_settings, line);
            generator->SetState(state.get());
            _states.push_back(std::move(state));
            _generators.push_back(std::move(generator));
            _views.push_back(std::make_unique<PlainLineView>(line.id));
            Show(line.id);
        }
    }

    MinerGenerator& Line(int id) { return *_generators.at(static_cast<std::size_t>(id)); }
    void SetManaged(int id, bool managed) { Line(id).SetAutomaticMiner(managed); }
    void Show(int id) {
        Hide(id);
        _catwalks.push_back(_views.at(static_cast<std::size_t>(id)).get());
    }
    void Hide(int id) {
        std::erase_if(_catwalks, [id](const ICatwalkPresenter* v) { return v->GetCatwalkId() == id; });
    }

    // IMinerSystem
    void Update(float) override {}
    const ReactiveProperty<bool>& GetNeedSaveRP() const override { return _needSave; }
    void CalculateOfflineEarnings(int, int) override {}
    bool IsWelcomeBackAwailable() const override { return false; }
    const ReactiveProperty<bool>& GetOfflineMinedResult() const override { return _offlineResult; }
    int getLastTimeSkip() const override { return 0; }
    const LNReactiveProperty& IdleApsSum() const override { return _idleAps; }
    const std::vector<ICatwalkPresenter*>& GetCatwalks() const override { return _catwalks; }
    MinerGenerator* FindGenerator(int id) const override {
        return id >= 0 && static_cast<std::size_t>(id) < _generators.size()
                   ? _generators[static_cast<std::size_t>(id)].get()
                   : nullptr;
    }

private:
    GameSettings _settings;
    std::vector<std::unique_ptr<CatwalkState>> _states;
    std::vector<std::unique_ptr<MinerGenerator>> _generators;
    std::vector<std::unique_ptr<PlainLineView>> _views;
    std::vector<ICatwalkPresenter*> _catwalks;
    ReactiveProperty<bool> _needSave{false};
    ReactiveProperty<bool> _offlineResult{false};
    LNReactiveProperty _idleAps;
};

// Every analytics event with its "type" text.
class TypeRecordingAnalytics final : public IAnalyticsSink {
public:
    struct Event {
        std::string name;
        std::string type;
    };
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
        Event e{std::string(name), {}};
        for (const auto& [key, value] : params) {
            if (key == "type" && std::holds_alternative<std::string>(value)) e.type = std::get<std::string>(value);
        }
        events.push_back(std::move(e));
    }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    std::vector<Event> Named(std::string_view name) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<Event> events;
};

// The special rolls over a loaded new game and three owned lines with
// profits per cycle 100, 200 and 3.5 K and cycles of 4 s; line 2 is manual,
// lines 0 and 1 are run by managers. Time moves with Run, clock included.
class SpecialRollFixture : public ControllerFixture {
protected:
    static constexpr float kInterval = 10.0f;
    static constexpr float kDt = 0.05f;

    SpecialRollFixture() {
        AnalyticsManager::Install(&events);
        lines.SetManaged(0, true);
        lines.SetManaged(1, true);
    }
    ~SpecialRollFixture() override {
        rolls.reset();
        AnalyticsManager::Install(nullptr);
    }

    // The data is ready and the special rolls run with `interval`.
    void Start(float interval = kInterval) {
        FinishLoading();
        rolls = std::make_unique<SpecialRolls>(scheduler, random, needSpawn);
        rolls->Construct(*playerData, lines, interval);
    }

    // One frame as the controller runs it: timers, then the special rolls.
    // The Unix clock follows game time in whole seconds.
    void Step(float dt = kDt) {
        _elapsed += dt;
        clock.Set(_clockStart + static_cast<int64_t>(std::floor(_elapsed + 1e-9)));
        scheduler.Advance(dt);
        rolls->Update(dt);
    }
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) Step();
    }

    // Offers until the roll is of `type` (the random pick decides; a fallen
    // roll makes room for the next).
    SpecialRoll* OfferOf(SpecialRollType type) {
        for (int i = 0; i < 200; ++i) {
            SpecialRoll* roll = rolls->SetRandomSpecialRoll();
            if (!roll) return nullptr;
            if (roll->type == type) return roll;
            rolls->OnSpecialRollFell();
        }
        return nullptr;
    }

    TypeRecordingAnalytics events;
    SpecialRollLines lines{{100.0, 200.0, 3500.0}, 4.0};
    ReactiveProperty<bool> needSpawn{true};
    std::unique_ptr<SpecialRolls> rolls;

private:
    const int64_t _clockStart = clock.UnixNow();
    double _elapsed = 0.0;
};

}  // namespace rf::test
