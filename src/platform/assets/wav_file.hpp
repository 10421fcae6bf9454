#pragma once
// What a WAV file's header says: enough to know a clip's length without decoding it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pinrova {

struct WavInfo {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;      // frames per second
  std::uint16_t bitsPerSample = 0;
  std::uint64_t frameCount = 0;      // samples per channel
  double lengthSeconds() const { return sampleRate ? double(frameCount) / sampleRate : 0.0; }
};

// Reads the header of a RIFF/WAVE file held in memory: the "fmt " chunk and the size of the
// "data" chunk (a data chunk cut short by the end of the bytes counts only what is there).
// On bad data returns nothing and sets `error` to one line.
std::optional<WavInfo> decodeWavHeader(std::span<const std::uint8_t> bytes, std::string& error);

// Reads the header of a WAV file without loading its samples. A missing or malformed file logs
// one error line naming it and returns nothing.
std::optional<WavInfo> readWavInfo(const std::filesystem::path& file);

}  // namespace pinrova
