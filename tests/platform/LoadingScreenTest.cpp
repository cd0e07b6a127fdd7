/*
 * Steps the loading screen's presenter by hand, with fixed frames and a data-ready flag the test
 * flips, and checks when it asks for the main scene. The presenter is built from the fixture's
 * scene manager, flag and social network, and the tests read the results back from those objects.
 * A load stays in progress until FinishLoad, so the state between request and arrival can be
 * inspected. The last two tests take the scene manager and the camera size calculation alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "composition/ISocialNetwork.h"
#include "composition/LoadingScreenPresenter.h"
#include "composition/MySceneManager.h"
#include "engine/Reactive.h"
#include "state/AnalyticsManager.h"

namespace rf {
namespace {

// Frames of 0.25 s add up exactly, so "one second" is four frames.
constexpr float kFrame = 0.25f;

struct CountingSocialNetwork final : ISocialNetwork {
    int inits = 0;
    void Init() override { ++inits; }
};

struct RecordingAnalytics final : IAnalyticsSink {
    std::vector<std::string> events;
    void SendEvent(std::string_view name, const std::vector<AnalyticsParam>&) override { events.emplace_back(name); }
    void SetUserProperties(const std::map<std::string, AnalyticsValue>&) override {}
};

struct LoadingFixture : ::testing::Test {
    MySceneManager scenes;
    ReactiveProperty<bool> dataReady{false};
    CountingSocialNetwork social;
    RecordingAnalytics analytics;
    void SetUp() override { AnalyticsManager::Install(&analytics); }
    // The sink is a fixture member installed by address through a static call, so it has to be
    // taken out before the fixture is destroyed.
    void TearDown() override { AnalyticsManager::Install(nullptr); }
};

// "app_started" is the game session's (its start sends it); the loading
// screen only presents.
TEST_F(LoadingFixture, StartingStartsTheSocialNetworkOnceAndSendsNothing) {
    LoadingScreenPresenter loading(scenes, dataReady, social);
    EXPECT_EQ(social.inits, 1);
    // Eight frames are two seconds, so setting the flag afterwards completes both conditions for
    // the move before the counts are read.
    for (int i = 0; i < 8; ++i) loading.Update(kFrame);
    dataReady.SetValue(true);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(social.inits, 1);
}

TEST_F(LoadingFixture, WaitsOneSecondWhenTheSaveIsAlreadyLoaded) {
    dataReady.SetValue(true);
    LoadingScreenPresenter loading(scenes, dataReady, social);
    for (int i = 0; i < 3; ++i) {
        loading.Update(kFrame);
        EXPECT_FALSE(scenes.isSceneLoading()) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(loading.Progress(), 0.75f);
    loading.Update(kFrame);
    EXPECT_FLOAT_EQ(loading.Progress(), 1.0f);
    EXPECT_TRUE(scenes.isSceneLoading());
    EXPECT_EQ(scenes.LoadingTarget(), Scenes::MainScene);
}

TEST_F(LoadingFixture, WaitsForTheDataAfterTheSecond) {
    LoadingScreenPresenter loading(scenes, dataReady, social);
    for (int i = 0; i < 8; ++i) loading.Update(kFrame);
    // Two seconds have passed, yet progress is held at 1 and does not reach 2.
    EXPECT_FLOAT_EQ(loading.Progress(), 1.0f);
    EXPECT_FALSE(scenes.isSceneLoading());
    // The flag's change is a notification of its own: the move starts then,
    // not a frame later.
    dataReady.SetValue(true);
    EXPECT_TRUE(scenes.isSceneLoading());
}

TEST_F(LoadingFixture, DataBeforeTheFirstFrameDoesNotCountAsAFrame) {
    LoadingScreenPresenter loading(scenes, dataReady, social);
    dataReady.SetValue(true);
    EXPECT_FLOAT_EQ(loading.Progress(), 0.0f);
    // These frames make 0.75 s. Had the flag's notification counted as a fourth frame, the load
    // would have started here.
    for (int i = 0; i < 3; ++i) loading.Update(kFrame);
    EXPECT_FALSE(scenes.isSceneLoading());
}

TEST_F(LoadingFixture, RepeatedRequestsWhileLoadingAreDropped) {
    dataReady.SetValue(true);
    LoadingScreenPresenter loading(scenes, dataReady, social);
    // The fourth frame starts the load; the fifth and sixth run while it is in progress.
    for (int i = 0; i < 6; ++i) loading.Update(kFrame);
    EXPECT_TRUE(scenes.isSceneLoading());
    scenes.FinishLoad();
    EXPECT_TRUE(scenes.IsScene(Scenes::MainScene));
    EXPECT_FALSE(scenes.isSceneLoading());
}

TEST(MySceneManagerTest, DropsTheActiveSceneAndRequestsDuringALoad) {
    MySceneManager scenes;
    // A new manager already has the loading scene active, so a request for it is refused.
    EXPECT_FALSE(scenes.RequestLoad(Scenes::LoadingScene));
    EXPECT_TRUE(scenes.RequestLoad(Scenes::MainScene));
    EXPECT_FALSE(scenes.RequestLoad(Scenes::LoadingScene));  // not queued
    scenes.FinishLoad();
    EXPECT_EQ(scenes.ActiveScene(), Scenes::MainScene);
    EXPECT_FALSE(scenes.isSceneLoading());
    scenes.LoadScene(Scenes::LoadingScene, true, true);
    EXPECT_EQ(scenes.LoadingTarget(), Scenes::LoadingScene);
}

TEST(LoadingScreenSize, UsesAnIntegerDivisionOfTheReferenceWidth) {
    // 1920 × 1125 / 1080 is exactly 2000, halved to 1000. At a width of 1125 the height is simply
    // halved, 2436 to 1218.
    EXPECT_FLOAT_EQ(LoadingScreenPresenter::OrthographicSize(1080, 1920), 1000.0f);
    EXPECT_FLOAT_EQ(LoadingScreenPresenter::OrthographicSize(1125, 2436), 1218.0f);
    // 975 × 1125 / 450 = 2437.5, truncated before halving.
    EXPECT_FLOAT_EQ(LoadingScreenPresenter::OrthographicSize(450, 975), 1218.5f);
}

}  // namespace
}  // namespace rf
