#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"

namespace rf {

class GameState;

// How fast the cash is really growing: every rise of the cash in play
// (deliveries, special rolls), summed over the last minute and divided by the
// time measured. Purchases lower the cash and do not count; a lump settled
// for time away is taken out again (Discount), so a return does not read as
// a burst of income. Allocation-free once watching.
class CashRate {
public:
    static constexpr int kWindowSeconds = 60;
    // Less time than this measured is too little to tell a rate from.
    static constexpr double kMinimumSeconds = 5.0;

    // Watches `state`'s cash; null stops watching. The measurement restarts.
    void Watch(GameState* state);
    // Game time passes (once per frame).
    void Update(double deltaSeconds);
    // Takes `amount` earned outside play back out of the measurement.
    void Discount(const LargeNumber& amount);

    // Cash per second over the window; zero while none came in.
    LargeNumber PerSecond() const;
    // A whole minute has been measured: the rate is a minute's, not a few
    // seconds' (a golden unit's lump in a short window reads far above it).
    bool IsFullWindow() const { return _measured >= kWindowSeconds; }
    // Whole seconds until the cash covers `price` at that rate: 0 when it
    // does already, -1 while the cash is not growing. Saturates at INT32_MAX.
    int64_t SecondsUntil(const LargeNumber& price) const;

    // Every rise of the cash, as it comes (statistics add it up).
    template <typename F>
    void SetOnEarned(F&& onEarned) {
        _onEarned = std::forward<F>(onEarned);
    }

private:
    void OnCash(const LargeNumber& cash);

    GameState* _state = nullptr;
    Subscription _cash;
    LargeNumber _last;
    // Income per whole second of the window, as a ring.
    std::array<LargeNumber, kWindowSeconds> _buckets{};
    int _current = 0;
    double _bucketTime = 0.0;
    double _measured = 0.0;
    std::function<void(const LargeNumber&)> _onEarned;
};

}  // namespace rf
