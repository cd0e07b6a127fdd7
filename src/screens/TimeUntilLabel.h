#pragma once

#include <cstdint>
#include <string>

#include "numbers/LargeNumber.h"

namespace rf {

class CashRate;
class Text;

// "in 2m 10s" under a price the player cannot pay yet, at the rate the cash
// is really growing: the popups' words, for the world's plates. Empty while
// the price is affordable or the cash is not growing. The rate moves slowly,
// so the words are worked out once a second, or at once when the price or
// its reach changes; the buffer keeps its memory, so a warm frame allocates
// nothing.
class TimeUntilLabel {
public:
    static constexpr float kRefreshSeconds = 1.0f;

    // The text it writes into; until then it shows nothing.
    void Bind(Text& text);
    // One frame; returns whether a time is shown. Without a rate (no game
    // running) it shows nothing.
    bool Update(float deltaSeconds, const LargeNumber& price, bool affordable, const CashRate* rate);

    bool Shown() const { return _seconds > 0; }
    int64_t Seconds() const { return _seconds; }

private:
    void Refresh(const CashRate* rate);

    Text* _text = nullptr;
    std::string _buffer;
    LargeNumber _price{-1.0};
    bool _affordable = false;
    bool _known = false;
    float _sinceRefresh = 0.0f;
    int64_t _seconds = 0;
    int _language = 0;
};

}  // namespace rf
