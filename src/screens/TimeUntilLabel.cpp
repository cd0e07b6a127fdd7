#include "screens/TimeUntilLabel.h"

#include <cstdint>

#include "control/extras/CashRate.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/popups/upgrade/UpgradeTexts.h"

namespace rf {

void TimeUntilLabel::Bind(Text& text) {
    _text = &text;
    // The longest words it can write (the longest wait), once: the texts
    // that follow reuse the memory, also the text's own.
    _buffer.assign("in ");
    Utils::AppendLongTimeTextDays(_buffer, INT32_MAX);
    text.SetText(_buffer);
    _buffer.clear();
    text.SetText(_buffer);
}

bool TimeUntilLabel::Update(float deltaSeconds, const LargeNumber& price, bool affordable, const CashRate* rate) {
    if (_text == nullptr) return false;
    _sinceRefresh += deltaSeconds;
    if (!_known || !(price == _price) || affordable != _affordable || _sinceRefresh >= kRefreshSeconds) {
        _known = true;
        _price = price;
        _affordable = affordable;
        _sinceRefresh = 0.0f;
        Refresh(rate);
    }
    return Shown();
}

void TimeUntilLabel::Refresh(const CashRate* rate) {
    const int64_t seconds = _affordable || rate == nullptr ? 0 : rate->SecondsUntil(_price);
    // -1 (not growing) and 0 (affordable) both show nothing.
    const int64_t shown = seconds > 0 ? seconds : 0;
    if (shown == _seconds && _language == I18n::Revision()) return;
    _seconds = shown;
    _language = I18n::Revision();
    UpgradeTexts::SetTimeUntil(*_text, _buffer, shown);
}

}  // namespace rf
