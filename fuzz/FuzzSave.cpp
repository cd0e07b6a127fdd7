// Save file bytes: an envelope goes through decoding, deciphering, parsing
// and the repairs; a text starting with '{' is taken as the plaintext
// document. Whatever the loader accepts, completed as a new load completes
// it and written as the game writes it, must load again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCommon.h"
#include "settings/SettingsLoader.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/SaveDocument.h"
#include "state/SaveManager.h"
#include "state/StringCipher.h"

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
    rf::GameSettings& settings = Settings();
    rf::DecodedSave decoded = !input.empty() && input.front() == '{'
                                  ? rf::LocalSaveController::DecodeDocument(input, kNow, &settings)
                                  : rf::LocalSaveController::Decode(input, kPassPhrase, kNow, &settings);
    if (decoded.status != rf::DecodedSave::Status::Ok) return 0;

    rf::SaveManager::ValidateInfo(*decoded.state, settings);
    const std::string written = rf::SaveDocument::Write(*decoded.state);
    rf::DecodedSave again = rf::LocalSaveController::DecodeDocument(written, kNow, &settings);
    if (again.status != rf::DecodedSave::Status::Ok) Fail("an accepted save, written again, is refused", again.error);
    rf::SaveManager::ValidateInfo(*again.state, settings);
    const std::string rewritten = rf::SaveDocument::Write(*again.state);
    if (rewritten != written) Fail("a written save does not read back as itself", written + "\n" + rewritten);
    return 0;
}
