#pragma once

#include <string_view>

namespace rf {

// How a shown video ended.
enum class AdsShowResult { Failed, Skipped, Finished };

// The ads service's callbacks, always on the main thread.
class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual void OnAdsReady(std::string_view placementId) = 0;
    virtual void OnAdsDidStart(std::string_view placementId) = 0;
    virtual void OnAdsDidFinish(std::string_view placementId, AdsShowResult result) = 0;
    virtual void OnAdsDidError(std::string_view message) = 0;
};

}  // namespace rf
