// The side files of the progress: the first byte picks the reader
// (launches.json, statistics.json, prefs.json), the rest is the file. A
// refusal is a runtime_error naming the field; whatever is accepted must
// hold the game's invariants and write back to a text read as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCommon.h"
#include "control/launch/RocketLaunch.h"
#include "engine/PreferenceStore.h"
#include "settings/GameSettings.h"
#include "state/GameStatistics.h"
#include "state/LaunchRecord.h"

namespace {

using rf::fuzz::Fail;

// A runtime_error from the reader counts as an ordinary refusal and ends the case. An exception of
// another type is not caught and stops the fuzz run, as Fail does.
void Launches(std::string_view text) {
    rf::LaunchRecord record;
    try {
        record = rf::LaunchRecord::FromJson(text);
    } catch (const std::runtime_error&) {
        return;
    }
    // With a launch count at the end of its range, adding one for the current run would overflow
    // and leave Run() at or below launches.
    if (record.Run() <= record.launches) Fail("the run number wraps", std::to_string(record.launches));
    if (record.runSeconds.size() > static_cast<std::size_t>(record.launches))
        Fail("more runs timed than launched", text.data());
    if (rf::LaunchRecord::FromJson(record.ToJson()) != record) Fail("launches do not read back", record.ToJson());
    // The rocket grown for the launches stays a finite amount.
    std::vector<rf::GameSettings> settings(1);
    // One game with a single milestone of 100 gives ScaleRocket something to work on without
    // loading the shipped settings.
    settings[0].rocketStagesMilestones = {rf::LargeNumber(100.0)};
    rf::RocketLaunch::ScaleRocket(settings, record.launches);
    if (!std::isfinite(settings[0].rocketStagesMilestones[0].coefficient))
        Fail("the rocket grows past a number", std::to_string(record.launches));
}

void Statistics(std::string_view text) {
    rf::GameStatistics stats;
    try {
        stats = rf::GameStatistics::FromJson(text);
    } catch (const std::runtime_error&) {
        return;
    }
    // The finite test is needed beside the bounds because NaN compares false with both of them and
    // would slip through.
    if (!std::isfinite(stats.secondsPlayed) || stats.secondsPlayed < 0.0 || stats.secondsPlayed > 2147483647.0)
        Fail("time played beyond the clock", std::to_string(stats.secondsPlayed));
    // The first writing may differ from the input in layout, so the round trip is measured from
    // this text and not from the input.
    const std::string written = stats.ToJson();
    if (rf::GameStatistics::FromJson(written).ToJson() != written) Fail("statistics do not read back", written);
}

void Prefs(std::string_view text) {
    // Problem and ReplaceWith must agree: a text passed here has to be taken by the store below.
    if (!rf::PreferenceStore::Problem(text).empty()) return;
    rf::PreferenceStore store = rf::PreferenceStore::InMemory();
    if (const std::string problem = store.ReplaceWith(text); !problem.empty()) Fail("a sound text is refused", problem);
    const std::string written = store.Text();
    if (!rf::PreferenceStore::Problem(written).empty()) Fail("written preferences are refused", written);
    rf::PreferenceStore again = rf::PreferenceStore::InMemory();
    again.ReplaceWith(written);
    if (again.Text() != written) Fail("preferences do not read back", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Without a first byte there is no reader to pick, and size - 1 would wrap to a huge length.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A corpus file can begin with a readable digit: '0' is 48 and gives 0 for Launches, '1' gives
    // 1 for Statistics, '2' gives 2 for Prefs.
    switch (data[0] % 3) {
        case 0:
            Launches(text);
            break;
        case 1:
            Statistics(text);
            break;
        default:
            Prefs(text);
            break;
    }
    return 0;
}
