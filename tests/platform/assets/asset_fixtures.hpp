#pragma once
// Small files for the asset readers and the mixer: WAV files of a chosen length.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/scoped_env.hpp"

namespace pinrova::test {

// The bytes of a 16-bit PCM WAV of `frames` silent frames, optionally with a LIST chunk before
// the samples (as some editors write).
inline std::vector<std::uint8_t> wavBytes(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames,
                                          bool listChunk = false) {
  std::vector<std::uint8_t> out;
  // Byte by byte: GCC 12 misreads range inserts into a growing vector as overflows.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  const std::uint32_t data = frames * channels * 2;
  const std::uint32_t list = listChunk ? 8 + 6 : 0;
  tag("RIFF");
  u32(4 + 24 + list + 8 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(std::uint16_t(channels * 2));
  u16(16);
  if (listChunk) {
    tag("LIST");
    u32(5);  // odd: padded to 6
    for (char c : {'I', 'N', 'F', 'O', 'x', '\0'}) out.push_back(std::uint8_t(c));
  }
  tag("data");
  u32(data);
  out.resize(out.size() + data, 0);
  return out;
}

inline std::filesystem::path writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return file;
}


}  // namespace pinrova::test
