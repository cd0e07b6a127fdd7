#pragma once

#include <cstdint>

namespace rf {

// What became of a rewarded video. RewardedAdsHelper emits only
// AdsWatchedSuccess, AdsSkipped and AdsFailed.
enum class RewardedVideoAdsState : int32_t {
    AdsIsReady = 0,
    AdsWatchedSuccess = 1,
    AdsSkipped = 2,
    AdsFailed = 3,
    AdsStarted = 4,
};

}  // namespace rf
