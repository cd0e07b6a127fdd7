#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Reactive.h"
#include "production/MinerGenerator.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"

namespace rf::test {

// A line with round numbers: one cycle of 2 s earning 10 with one worker,
// workers from 4 growing by 1.5, paid at 1.1 periods. Time is a fake clock.
class GeneratorFixture : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1'000'000;

    void SetUp() override {
        Clock::Install(&clock);
        AddLine();
    }
    void TearDown() override { Clock::Install(nullptr); }

    MinerSettings& Line() { return settings.minerSettings.front(); }

    // Builds the generator over the current settings; call after adjusting them.
    MinerGenerator& Build() {
        generator = std::make_unique<MinerGenerator>(settings, Line());
        return *generator;
    }

    // An owned line bound to `state`, manual unless `automatic`.
    MinerGenerator& BuildOwned(bool automatic = false) {
        MinerGenerator& g = Build();
        state.is_active = true;
        state.levelCount = 1;
        state.is_auto = automatic;
        g.SetState(&state);
        return g;
    }

    void AddLine() {
        MinerSettings line;
        line.initialRevenue = LargeNumber(10.0);
        line.baseGrowthRate = 1.1;
        line.basePeriod = 2.0;
        line.rigCostMultiplier = 1.5;
        line.rigBaseCost = LargeNumber(4.0);
        line.id = 0;
        line.EarningReceiveFraction = 1.1f;
        settings.minerSettings.push_back(line);
    }

    // Records every payout announced by the generator.
    void WatchPayouts(MinerGenerator& g) {
        payoutWatch = g.GetMinedAmount().SubscribeChanges([this](const LargeNumber& v) { payouts.push_back(v); });
    }

    FakeClock clock{kNow};
    GameSettings settings;
    CatwalkState state;
    std::unique_ptr<MinerGenerator> generator;
    std::vector<LargeNumber> payouts;
    Subscription payoutWatch;
};

}  // namespace rf::test
