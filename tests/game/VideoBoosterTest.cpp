#include <optional>

#include "GameFixture.h"
#include "control/Boosters.h"
#include "control/ads/RewardedAdsHelper.h"
#include "control/ads/TestModeAdsService.h"

namespace rf::testing {
namespace {

using VideoBooster = GameFixture;

// The session holds the rewarded videos, so a headless game (the tool, a
// test) watches one on game time the way the booster popup does and gets
// the booster from the same grant.
TEST_F(VideoBooster, AVideoWatchedInTheSessionGrantsTheBoosterOnce) {
    StartWithFirstLine();
    RewardedAdsHelper& ads = game->RewardedAds();
    ads.Initialize();
    ASSERT_TRUE(RunUntil([&] { return ads.IsAdsReady(); }, 5.0));
    std::optional<RewardedVideoAdsState> outcome;
    Subscription watch = ads.onAdsChangedState.Subscribe([&](const RewardedVideoAdsState& s) { outcome = s; });
    ads.ShowRewardedVideo();
    ASSERT_TRUE(game->Ads().IsShowing());
    ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }, game->Ads().Options().videoSeconds + 1.0));
    EXPECT_EQ(*outcome, RewardedVideoAdsState::AdsWatchedSuccess);

    Boosters& boosters = game->Controller().VideoBoosters();
    ASSERT_TRUE(boosters.GrantVideoBooster(*outcome));
    EXPECT_EQ(State().adsCounter, 1);
    game->Frame();
    EXPECT_EQ(boosters.QuoteVideoBooster().videosLeft, Boosters::kVideosPerRun - 1);
    EXPECT_GT(boosters.QuoteVideoBooster().timeLeft, Boosters::kVideoSeconds - 5);
}

}  // namespace
}  // namespace rf::testing
