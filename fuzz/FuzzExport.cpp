// An import text: an export of the whole progress (or a save's own line).
// Whatever the preview accepts, exported again, must be accepted again as
// the same game, run and investors.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCommon.h"
#include "settings/SettingsLoader.h"
#include "state/SaveTransfer.h"

namespace {

using rf::fuzz::Fail;
using rf::fuzz::kNow;
using rf::fuzz::kPassPhrase;

rf::GameSettings& Settings() {
    return rf::fuzz::ShippedSettings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const rf::SavePreview preview = rf::SaveTransfer::Preview(input, kPassPhrase, kNow, &Settings());
    if (!preview.ok) {
        if (preview.error.empty()) Fail("a refusal without a reason", std::string(input));
        return 0;
    }
    if (preview.run < 1) Fail("an accepted export in no run", std::to_string(preview.run));
    const std::string again = rf::SaveTransfer::ExportText(preview.files);
    const rf::SavePreview second = rf::SaveTransfer::Preview(again, kPassPhrase, kNow, &Settings());
    if (!second.ok) Fail("an accepted export, exported again, is refused", second.error);
    if (second.cash != preview.cash || second.lines != preview.lines || second.investors != preview.investors ||
        (preview.wholeSet && second.run != preview.run))
        Fail("an export does not read back as the same game", again);
    return 0;
}
