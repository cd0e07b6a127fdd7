/*
 * Builds a whole WAV image in memory, header first and samples after, then writes it out in one
 * call. The helpers append numbers low byte first by shifting, so the result does not depend on
 * the machine's own byte order.
 */
#include "sound/WavFile.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace rf {

namespace {

void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WriteWav(const std::filesystem::path& file, std::span<const int16_t> samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // RIFF leaves its first 8 bytes out of this size: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(kAudioSampleRate));
    Put32(out, static_cast<uint32_t>(kAudioSampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes what is still buffered, so the one test below covers opening, writing and
    // flushing.
    stream.close();
    if (!stream) {
        throw std::runtime_error("could not write the sound file " + file.string());
    }
}

}  // namespace rf
