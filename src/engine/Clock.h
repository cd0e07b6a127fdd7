#pragma once

#include <cstdint>

namespace rf {

// The Unix clock, injected so that tests and replays run on fake time.
class IClock {
public:
    virtual ~IClock() = default;
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t UnixNow() const = 0;
};

class SystemClock final : public IClock {
public:
    int64_t UnixNow() const override;
};

// A clock that moves only when told to.
class FakeClock final : public IClock {
public:
    explicit FakeClock(int64_t now = 1'700'000'000) : _now(now) {}
    int64_t UnixNow() const override { return _now; }
    void Set(int64_t now) { _now = now; }
    void Advance(int64_t seconds) { _now += seconds; }

private:
    int64_t _now;
};

// The process-wide clock the simulation reads ("now in Unix seconds").
// Defaults to the system clock; tests and the headless game install theirs.
namespace Clock {
const IClock& Current();
void Install(const IClock* clock);  // nullptr restores the system clock
int64_t UnixNow();
}  // namespace Clock

}  // namespace rf
