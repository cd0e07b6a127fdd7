#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace rf {

// Writes mono 16-bit PCM at kAudioSampleRate as a RIFF/WAVE file, so a
// person can listen to the synthesized clips. Tools and tests only: it
// blocks on the disk. Throws std::runtime_error naming the file when it
// cannot be written.
void WriteWav(const std::filesystem::path& file, std::span<const int16_t> samples);

}  // namespace rf
