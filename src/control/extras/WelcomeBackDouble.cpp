/*
 * Keeps a single offer that a successful video turns into cash; offering zero closes whichever
 * offer was open.
 */
#include "control/extras/WelcomeBackDouble.h"

#include "state/MoneyInterfaces.h"

namespace rf {

void WelcomeBackDouble::Offer(const LargeNumber& earnedAway) {
    _amount = earnedAway;
    _open = earnedAway > LargeNumber{};
}

LargeNumber WelcomeBackDouble::OnVideo(RewardedVideoAdsState result, MoneyReceiver& cash) {
    if (!_open || result != RewardedVideoAdsState::AdsWatchedSuccess) return {};
    // Closed before paying, so code reacting to the cash change finds no open offer.
    _open = false;
    ++_paid;
    cash.IncrementMoney(_amount);
    return _amount;
}

}  // namespace rf
