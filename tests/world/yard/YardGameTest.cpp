#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <cmath>
#include <memory>

#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/MallocCounter.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsManager.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/QuestState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/WorldLayout.h"
#include "world/camera/CameraShake.h"
#include "world/yard/MinionSpawner.h"
#include "world/yard/PlaygroundPresenter.h"
#include "world/yard/VexmorPresenter.h"

namespace rf {
namespace {

using test::CountingRenderer;

// Keeps the analytics events; installed for one test.
struct RecordingAnalytics final : IAnalyticsSink {
    RecordingAnalytics() { AnalyticsManager::Install(this); }
    ~RecordingAnalytics() override { AnalyticsManager::Install(nullptr); }
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
        if (name != "stage_build") return;
        for (const auto& [key, value] : params)
            if (key == "stage_number" && std::holds_alternative<int32_t>(value))
                stages.push_back(std::get<int32_t>(value));
    }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
    std::vector<int32_t> stages;
};

// The running game with its yard found the way other views find it: by the
// scene path of its objects.
struct YardGame : ::testing::Test {
    test::PlayedGame g;
    GameSession& sim = g.root.Simulation();
    MinionSpawner& spawner = *Find("World/RocketYard/Minions").GetComponent<MinionSpawner>();
    PlaygroundPresenter& rocket = *Find("World/RocketYard/Rocket").GetComponent<PlaygroundPresenter>();
    VexmorPresenter& builder = *Find("World/RocketYard/Builder").GetComponent<VexmorPresenter>();

    Node& Find(const char* path) {
        Node* node = g.Main().GetScene().Find(path);
        if (node == nullptr) throw std::runtime_error(std::string("no node ") + path);
        return *node;
    }
    Porter& DeliveryMan() { return *sim.Delivery().DeliveryManPorters().front(); }

    // Stock in the warehouse and a tap on the delivery men; returns once the
    // first has handed it over at the rocket (false if he never did).
    bool Deliver(double stock) {
        for (int i = 0; i < 60 * 60 && DeliveryMan().GetStateName() != StateNames::Idle; ++i) g.Idle(1);
        sim.State().DeliveryState->IncrementMoney(LargeNumber(stock));
        sim.TapDeliveryMen();
        for (int i = 0; i < 60 * 60; ++i) {
            g.Idle(1);
            if (DeliveryMan().GetStateName() == StateNames::Uploading) return true;
        }
        return false;
    }
    // Until the delivery man has paid the load into the cash.
    void Paid() {
        for (int i = 0; i < 60 && DeliveryMan().GetStateName() == StateNames::Uploading; ++i) g.Idle(1);
    }
    // Buys lines until `count` are owned, with cash to spare.
    void OwnLines(int count) {
        sim.State().playerMoney.SetValue(LargeNumber(1.0, 40));
        for (int guard = 0; guard < 200 && static_cast<int>(sim.Lines().GetCatwalks().size()) < count; ++guard) {
            for (const auto& line : sim.Lines().GetGenerators()) {
                if (!line->IsOwned().Value()) {
                    sim.Shop().UnlockLine(*line);
                    break;
                }
            }
            g.Idle(1);
        }
    }
    void StartRocketQuests(double progress) {
        GameState& state = sim.State();
        if (!state.questState) state.questState = std::make_unique<QuestState>();
        state.questState->questType = QuestType::build_rocket_stage_1;
        state.buildRocketProgress.SetValue(LargeNumber(progress));
    }
    long MinionVoices() const {
        long n = 0;
        for (int k = 1; k <= kMinionSoundCount; ++k) n += g.TimesPlayed(MinionAudio(k));
        return n;
    }
};

TEST_F(YardGame, ADeliveryAtTheRocketPoursOutTenMinionsAndTheBuilderThrowsMoney) {
    ASSERT_EQ(spawner.PoolSize(), MinionSpawner::kPoolSize);
    ASSERT_EQ(spawner.ActiveCount(), 0u);
    ASSERT_TRUE(Deliver(50.0));
    EXPECT_TRUE(builder.IsThrowing());
    EXPECT_EQ(builder.Throws(), 1);
    // One after another over the unloading time, from where he unloads.
    g.Idle(2);
    EXPECT_GT(spawner.ActiveCount(), 0u);
    EXPECT_LT(spawner.ActiveCount(), 10u);
    for (const MinionPresenter* m : spawner.Active()) {
        EXPECT_NEAR(m->Position().x, spawner.SpawnPoint().x, 0.3f);
        EXPECT_NEAR(m->Position().y, spawner.SpawnPoint().y, 0.3f);
    }
    g.Idle(30);
    EXPECT_EQ(spawner.ActiveCount(), 10u);
    EXPECT_EQ(spawner.SpawnedTotal(), 10u);
    // The throw ends and the builder idles again.
    g.Idle(60);
    EXPECT_FALSE(builder.IsThrowing());

    // A second delivery, ten more.
    ASSERT_TRUE(Deliver(50.0));
    g.Idle(30);
    EXPECT_EQ(spawner.SpawnedTotal(), 20u);
    EXPECT_EQ(builder.Throws(), 2);
}

TEST_F(YardGame, ATapScaresTheMinionsNearItAndOnlyThose) {
    ASSERT_TRUE(Deliver(50.0));
    // Let them spread out over the yard.
    g.Idle(60 * 3);
    ASSERT_EQ(spawner.ActiveCount(), 10u);
    // A minion away from the delivery men's walk, whose pictures take taps.
    const MinionPresenter* target = nullptr;
    for (const MinionPresenter* m : spawner.Active())
        if (!m->IsFleeing() && m->Position().x < WorldLayout::kDeliveryWalkRocketX - 1.0f) target = m;
    if (target == nullptr) target = spawner.Active().front();
    const Vec3f at = target->Position();
    const Vec2 tap{at.x + 0.3f, at.y + 0.3f};
    const long voices = MinionVoices();
    const auto distance = [&](const MinionPresenter* m) {
        return std::hypot(m->Position().x - tap.x, m->Position().y - tap.y);
    };

    g.TapPixel(g.Camera().WorldToScreen(tap));
    g.Idle(1);
    // They moved a little since the tap: a margin either side of the radius.
    for (const MinionPresenter* m : spawner.Active()) {
        if (m->IsFleeing()) {
            EXPECT_LT(distance(m), MinionPresenter::kFleeRadius + 0.2f) << "a far minion ran";
        }
        if (distance(m) < MinionPresenter::kFleeRadius - 0.2f) {
            EXPECT_TRUE(m->IsFleeing()) << "a near one stayed";
        }
    }
    EXPECT_TRUE(target->IsFleeing());
    EXPECT_EQ(MinionVoices(), voices + 1) << "one voice for the crowd that ran";

    // A tap in empty sky scares no one and stays silent.
    g.TapPixel(g.Camera().WorldToScreen({4.5f, 11.0f}));
    g.Idle(1);
    EXPECT_EQ(MinionVoices(), voices + 1);
}

TEST_F(YardGame, MinionsLeaveTheYardAndGoBackToThePool) {
    ASSERT_TRUE(Deliver(50.0));
    g.Idle(30);
    ASSERT_EQ(spawner.ActiveCount(), 10u);
    // At most three work stops of up to nine seconds and the walks between.
    for (int s = 0; s < 90 && spawner.ActiveCount() > 0; ++s) g.Idle(60);
    EXPECT_EQ(spawner.ActiveCount(), 0u);
    EXPECT_EQ(spawner.IdleCount(), MinionSpawner::kPoolSize);
    EXPECT_EQ(spawner.PoolSize(), MinionSpawner::kPoolSize);
}

// In the game the quest panel drives the moment: it hides the next stage,
// and a little later the burst plays at the finished one and the next stage
// pops up.
TEST_F(YardGame, PassingAMilestoneCompletesTheStageWithItsBurst) {
    const auto& milestones = sim.Settings().rocketStagesMilestones;
    ASSERT_GE(milestones.size(), 2u);
    const double first = milestones[0].TryParseToDouble();
    StartRocketQuests(first - 5.0);
    g.Idle(1);
    ASSERT_EQ(rocket.Current().stage, 0);
    EXPECT_EQ(sim.State().rocketStageCount, 0);
    Node& stage1 = rocket.GetCurrentRocketStageTransform(1);
    EXPECT_FLOAT_EQ(stage1.LocalScale().x, 0.0f) << "the next stage is not shown yet";
    const long sounds = g.TimesPlayed(Audio::rocket_stage_build);

    // The delivery's cash counts toward the rocket and passes the milestone.
    ASSERT_TRUE(Deliver(50.0));
    Paid();
    EXPECT_EQ(rocket.Current().stage, 1);
    EXPECT_EQ(sim.State().rocketStageCount, 1);
    for (int i = 0; i < 60 * 4 && rocket.BurstsPlayed() == 0; ++i) g.Idle(1);
    ASSERT_EQ(rocket.BurstsPlayed(), 1);
    EXPECT_EQ(g.TimesPlayed(Audio::rocket_stage_build), sounds + 1);
    EXPECT_TRUE(g.Main().Shake().IsShaking());
    const Node& burst = Find("World/RocketYard/Rocket/StageCompleteEffect");
    EXPECT_NEAR(burst.WorldPosition().y, rocket.GetCurrentRocketStageTransform(0).WorldPosition().y, 1e-3f);
    EXPECT_GT(burst.Child(1).GetComponent<ParticleEffect>()->AliveCount(), 0);
    // The new stage pops up to full size; the one after it stays hidden.
    g.Idle(60);
    EXPECT_NEAR(stage1.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rocket.GetCurrentRocketStageTransform(2).LocalScale().x, 0.0f);

    // More cash within the stage: no second burst.
    sim.State().IncrementMoney(LargeNumber(1.0));
    g.Idle(60 * 3);
    EXPECT_EQ(rocket.BurstsPlayed(), 1);
}

TEST_F(YardGame, OnlyANewStageIsReportedToAnalytics) {
    RecordingAnalytics analytics;
    const auto& milestones = sim.Settings().rocketStagesMilestones;
    const double first = milestones[0].TryParseToDouble();
    StartRocketQuests(first * 0.5);
    g.Idle(1);
    sim.State().buildRocketProgress.SetValue(LargeNumber(first * 0.7));
    g.Idle(1);
    EXPECT_TRUE(analytics.stages.empty()) << "a change within the first stage";
    sim.State().buildRocketProgress.SetValue(LargeNumber(milestones[1].TryParseToDouble() * 1.5));
    g.Idle(1);
    EXPECT_EQ(analytics.stages, std::vector<int32_t>{2}) << "a jump over a milestone reports the stage reached";
}

// Without a quest panel driving it, the rocket plays the moment itself as
// the milestone passes.
TEST_F(YardGame, WithoutAQuestPanelTheRocketPlaysTheMomentItself) {
    const double first = sim.Settings().rocketStagesMilestones[0].TryParseToDouble();
    rocket.SetQuestDriven(false);
    StartRocketQuests(first - 5.0);
    g.Idle(1);
    const long sounds = g.TimesPlayed(Audio::rocket_stage_build);
    sim.State().IncrementMoney(LargeNumber(10.0));
    g.Idle(1);
    EXPECT_EQ(rocket.Current().stage, 1);
    EXPECT_EQ(rocket.BurstsPlayed(), 1);
    EXPECT_EQ(g.TimesPlayed(Audio::rocket_stage_build), sounds + 1);
    g.Idle(60);
    EXPECT_NEAR(rocket.GetCurrentRocketStageTransform(1).LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(YardGame, AFinishedRocketShowsWholeAndDrawsNoMoreMinions) {
    const auto& milestones = sim.Settings().rocketStagesMilestones;
    StartRocketQuests(milestones.back().TryParseToDouble() * 2.0);
    // Past the quest panel's moment.
    g.Idle(60 * 4);
    EXPECT_EQ(rocket.Current().stage, -1);
    EXPECT_EQ(sim.State().rocketStageCount, -1);
    for (int k = 0; k < PlaygroundPresenter::kStageCount; ++k)
        EXPECT_FLOAT_EQ(rocket.GetCurrentRocketStageTransform(k).LocalScale().x, 1.0f) << "stage " << k;
    EXPECT_FALSE(Find("World/RocketYard/Rocket/Stroke").ActiveSelf());
    ASSERT_TRUE(Deliver(50.0));
    g.Idle(30);
    EXPECT_EQ(spawner.SpawnedTotal(), 0u);
}

TEST_F(YardGame, TheYardIsNotDrawnWhileTheCameraLooksElsewhereButItsMinionsWalkOn) {
    OwnLines(30);
    ASSERT_EQ(sim.Lines().GetCatwalks().size(), 30u);
    spawner.SpawnMinions(10);
    g.Idle(30);
    ASSERT_EQ(spawner.ActiveCount(), 10u);
    Node& yard = Find("World/RocketYard");
    EXPECT_TRUE(yard.ActiveSelf());
    // Far below the yard.
    g.Main().GetScene().Camera().SetPosition({0.0f, -80.0f});
    const Vec3f before = spawner.Active().front()->Position();
    g.Idle(30);
    EXPECT_FALSE(yard.ActiveSelf());
    const Vec3f after = spawner.Active().front()->Position();
    EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 0.05f);
}

// Once warm, a frame with a full yard (150 minions walking and working, the
// builder, the rocket, the clouds) takes nothing from the heap.
TEST_F(YardGame, AWarmFrameWithAFullYardAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    spawner.SpawnMinions(static_cast<int>(MinionSpawner::kPoolSize));
    CountingRenderer counting;
    GameInput none;
    const auto frame = [&] {
        g.root.Frame(test::PlayedGame::kFrame, none, 450, 975);
        g.root.Draw(counting);
    };
    for (int i = 0; i < 120; ++i) frame();
    ASSERT_EQ(spawner.ActiveCount(), MinionSpawner::kPoolSize);
    builder.ThrowMoney();
    for (int i = 0; i < 60; ++i) frame();
    // The files the start asked for are written (a handed-over write starts
    // the next one queued on a thread of its own, which is not the yard's).
    sim.FlushFiles();
    std::vector<Vec3f> before;
    for (const MinionPresenter* m : spawner.Active()) before.push_back(m->Position());
    const std::size_t trianglesBefore = counting.triangles;
    // A frame in which the 3-second tick saved the game, known by the time
    // it stamps, takes no more than a save does; its write is finished
    // before the next frame rather than picked up in one.
    long allocations = test::MallocsDuring([&] { builder.ThrowMoney(); });
    for (int i = 0; i < 120; ++i) {
        const int32_t savedAt = sim.State().file_updated_time;
        const long n = test::MallocsDuring(frame);
        if (sim.State().file_updated_time != savedAt) {
            EXPECT_LT(n, test::kSaveFrameMallocs) << "the saving frame";
            sim.FlushFiles();
            continue;
        }
        allocations += n;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(spawner.ActiveCount(), MinionSpawner::kPoolSize) << "the crowd was there all along";
    int walked = 0;
    for (std::size_t i = 0; i < before.size(); ++i) walked += spawner.Active()[i]->Position() != before[i] ? 1 : 0;
    EXPECT_GT(walked, 20) << "the crowd was moving";
    EXPECT_GT(counting.triangles - trianglesBefore, 120u * 150u * 10u) << "the minions were drawn";
}

}  // namespace
}  // namespace rf
