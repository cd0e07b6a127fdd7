// prefs.json and window.json as found on disk: any content either loads
// within the stores' rules or is reported (prefs are kept aside), and a
// loaded store saves and loads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "platform/WindowPlacement.h"

namespace {

// Built once per process, on the first call, so each input works in the same directory and the log
// sink is set before a store or placement is loaded.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // On Linux /dev/shm is held in memory, which spares the disk the writes made for each
        // input; /tmp serves where it does not exist.
        std::string pattern = (std::filesystem::path(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") /
                               "rf-fuzz-prefs-XXXXXX")
                                  .string();
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string, and it
        // holds the real folder name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Put(const std::filesystem::path& file, const uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = Folder();
    const std::filesystem::path prefs = dir / std::string(rf::PreferenceStore::kFileName);
    Put(prefs, data, size);
    {
        rf::PreferenceStore store(prefs);
        // Whatever the input held, this key must survive a save and a fresh load; a refused save
        // is tolerated and ends the check.
        store.SetInt("fuzz_touched", 1);
        if (store.Save()) {
            const rf::PreferenceStore back(prefs);
            if (back.GetInt("fuzz_touched", 0) != 1) std::abort();
        }
    }

    const std::filesystem::path window = rf::WindowPlacementFile::PathIn(dir);
    Put(window, data, size);
    const rf::WindowPlacementLoad loaded = rf::WindowPlacementFile::Load(window);
    if (const auto& p = loaded.placement) {
        using W = rf::WindowPlacement;
        if (p->width < W::kMinWidth || p->width > W::kMaxSide || p->height < W::kMinHeight || p->height > W::kMaxSide)
            std::abort();
        // An x requires a y as well. The !p->y test stands before *p->y so that an empty optional
        // is not dereferenced.
        if (p->x && (*p->x < -W::kMaxOffset || *p->x > W::kMaxOffset || !p->y || *p->y < -W::kMaxOffset ||
                     *p->y > W::kMaxOffset))
            std::abort();
        if (!rf::WindowPlacementFile::Save(window, *p).empty()) std::abort();
        const rf::WindowPlacementLoad back = rf::WindowPlacementFile::Load(window);
        if (!back.placement || !(*back.placement == *p)) std::abort();
    }

    // The folder itself stays, because Folder() keeps returning its path; emptying it keeps files
    // of one input from reaching the next.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
