// Calculator expressions: any text parses to a number, a comparison or an
// error with a column inside it; numbers print in both text forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/tool/CalcParser.h"
#include "numbers/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rf::CalcResult r = rf::CalcParser::Evaluate(text);
    switch (r.kind) {
        case rf::CalcResult::Kind::Number: {
            const std::string shown = rf::Utils::LNToString(r.number, -1) + r.number.ToString();
            if (shown.empty()) std::abort();
            break;
        }
        case rf::CalcResult::Kind::Comparison:
            break;
        case rf::CalcResult::Kind::Error:
            if (r.message.empty() || r.column < 1 || static_cast<std::size_t>(r.column) > text.size() + 1) std::abort();
            break;
    }
    return 0;
}
