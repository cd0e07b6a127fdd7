#pragma once

#include "control/ads/RewardedVideoAdsState.h"
#include "numbers/LargeNumber.h"

namespace rf {

class MoneyReceiver;

// The welcome-back popup's offer to double the money earned away for one
// rewarded video. It is open for the latest return only and pays once; a
// video skipped or failed pays nothing and leaves the offer open, as the
// booster does.
class WelcomeBackDouble {
public:
    // A return was settled with `earnedAway` already in the cash. A new
    // return replaces an offer still open.
    void Offer(const LargeNumber& earnedAway);
    bool IsOpen() const { return _open; }
    const LargeNumber& Amount() const { return _amount; }
    // What the return comes to once the video paid: the amount twice.
    LargeNumber DoubledAmount() const { return _amount + _amount; }

    // What became of the video shown for the offer. Success pays the amount
    // once more into `cash` and closes the offer; returns the amount paid
    // (zero for anything else or when no offer is open).
    LargeNumber OnVideo(RewardedVideoAdsState result, MoneyReceiver& cash);
    // Videos that paid.
    int Paid() const { return _paid; }

private:
    LargeNumber _amount;
    bool _open = false;
    int _paid = 0;
};

}  // namespace rf
