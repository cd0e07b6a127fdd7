/*
 * Turns changes of the watched cash into a rate. OnCash adds each rise to the bucket of the
 * running second, Update moves that bucket round the ring as time passes, and PerSecond divides
 * the ring's sum by the time it covers. SecondsUntil builds on that rate.
 */
#include "control/extras/CashRate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "state/GameState.h"

namespace rf {

void CashRate::Watch(GameState* state) {
    _cash.Dispose();
    _state = state;
    _buckets.fill(LargeNumber{});
    _current = 0;
    _bucketTime = 0.0;
    _measured = 0.0;
    if (_state == nullptr) return;
    // The starting cash is the baseline, so money already held does not count as income.
    _last = _state->Money();
    _cash = _state->playerMoney.SubscribeChanges([this](const LargeNumber& cash) { OnCash(cash); });
}

void CashRate::OnCash(const LargeNumber& cash) {
    if (cash > _last) {
        const LargeNumber earned = LargeNumber::SubNonAlloc({}, cash, _last);
        LargeNumber& bucket = _buckets[static_cast<std::size_t>(_current)];
        bucket = LargeNumber::AddNonAlloc(bucket, bucket, earned);
        if (_onEarned) _onEarned(earned);
    }
    // Falls move the baseline too: 100 to 40 to 70 counts 30 as earned.
    _last = cash;
}

void CashRate::Discount(const LargeNumber& amount) {
    // Newest first: the lump was just added.
    LargeNumber left = amount;
    // With 30 in the newest bucket, 50 in the one before and 60 to remove, the first empties and
    // the second keeps 20. Adding kWindowSeconds keeps the index from going negative.
    for (int i = 0; i < kWindowSeconds && left > LargeNumber{}; ++i) {
        LargeNumber& bucket = _buckets[static_cast<std::size_t>((_current - i + kWindowSeconds) % kWindowSeconds)];
        if (bucket <= left) {
            left = LargeNumber::SubNonAlloc(left, left, bucket);
            bucket = LargeNumber{};
        } else {
            bucket = LargeNumber::SubNonAlloc(bucket, bucket, left);
            left = LargeNumber{};
        }
    }
}

void CashRate::Update(double deltaSeconds) {
    if (_state == nullptr || !(deltaSeconds > 0.0)) return;
    _measured = std::min(_measured + deltaSeconds, static_cast<double>(kWindowSeconds));
    _bucketTime += deltaSeconds;
    // A long frame closes several seconds: 2.5 from zero clears two buckets and leaves 0.5
    // running.
    while (_bucketTime >= 1.0) {
        _bucketTime -= 1.0;
        _current = (_current + 1) % kWindowSeconds;
        _buckets[static_cast<std::size_t>(_current)] = LargeNumber{};
    }
}

LargeNumber CashRate::PerSecond() const {
    if (_measured < kMinimumSeconds) return LargeNumber{};
    LargeNumber sum;
    for (const LargeNumber& bucket : _buckets) sum = LargeNumber::AddNonAlloc(sum, sum, bucket);
    // Once the ring is full, the oldest second has just been dropped for the
    // one running now.
    const double covered = std::min(_measured, kWindowSeconds - 1 + _bucketTime);
    return LargeNumber::MulDoubleNonAlloc(sum, sum, 1.0 / covered);
}

int64_t CashRate::SecondsUntil(const LargeNumber& price) const {
    if (_state == nullptr) return -1;
    const LargeNumber& cash = _state->Money();
    if (price <= cash) return 0;
    const LargeNumber rate = PerSecond();
    if (!(rate > LargeNumber{})) return -1;
    const LargeNumber seconds = LargeNumber::DivNonAlloc({}, LargeNumber::SubNonAlloc({}, price, cash), rate);
    constexpr auto kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (seconds.magnitude > 3) return static_cast<int64_t>(kMax);
    const double s = std::ceil(seconds.TryParseToDouble());
    // Rounded up, so 2.1 becomes 3 and the cash is not reported as sufficient too early; 0 stays
    // reserved for a price already covered.
    return static_cast<int64_t>(std::min(std::max(s, 1.0), kMax));
}

}  // namespace rf
