/*
 * Formats figures into a caller's buffer and hands the result to a text. Each function replaces
 * the buffer's old content before appending, so one buffer can serve the same text refresh after
 * refresh.
 */
#include "screens/popups/upgrade/UpgradeTexts.h"

#include <algorithm>
#include <cstdint>

#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Text.h"
#include "numbers/DecimalFormat.h"
#include "numbers/StringBuilderExtensions.h"
#include "numbers/Utils.h"

namespace rf::UpgradeTexts {

void SetAmount(Text& text, std::string& buffer, const LargeNumber& amount, int precision) {
    buffer.clear();
    buffer += Utils::LNToString(amount, precision);
    text.SetText(buffer);
}

void SetIncrease(Text& text, std::string& buffer, const LargeNumber& amount, int precision) {
    // The plus is written whatever the amount's sign, so callers pass gains that are not negative.
    buffer.assign("+");
    buffer += Utils::LNToString(amount, precision);
    text.SetText(buffer);
}

void SetNumber(Text& text, std::string& buffer, std::string_view prefix, int value, std::string_view suffix) {
    buffer.assign(prefix);
    StringBuilderExtensions::ConvertAndAppend(buffer, value);
    // The suffix must not point into the buffer, which has been overwritten by now.
    buffer += suffix;
    text.SetText(buffer);
}

void SetFormatted(Text& text, std::string& buffer, std::string_view form, int value) {
    buffer.clear();
    AppendFormat(buffer, form, {value});
    text.SetText(buffer);
}

void SetDecimal(Text& text, std::string& buffer, std::string_view prefix, double value) {
    buffer.assign(prefix);
    DecimalFormat::Append(buffer, value, 2, false);
    text.SetText(buffer);
}

void SetTimeUntil(Text& text, std::string& buffer, int64_t seconds) {
    buffer.clear();
    if (seconds > 0) {
        // Kept between calls: the popups refresh this every frame.
        static std::string time;
        // The helper appends, so the last call's text has to go first. This string is shared by
        // all callers.
        time.clear();
        // Clamped before narrowing to int: 3,000,000,000 seconds becomes 2,147,483,647 instead of
        // wrapping.
        Utils::AppendLongTimeTextDays(time, static_cast<int>(std::min<int64_t>(seconds, INT32_MAX)));
        // TRANSLATORS: how long until the cash covers a price ("in 2m 10s").
        AppendFormat(buffer, Tr("in %s"), {time});
    }
    // Runs for zero or negative seconds too, which clears an earlier time from the text.
    text.SetText(buffer);
}

}  // namespace rf::UpgradeTexts
