#include "platform/assets/wav_file.hpp"

#include <cstring>
#include <fstream>

#include "platform/core/log.hpp"

namespace pinrova {

namespace {

std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Walks the chunks. `totalSize` is the file's full size, which may be more than `bytes` holds
// when only the start of the file was read: the data chunk's samples need not be present.
std::optional<WavInfo> parse(std::span<const std::uint8_t> bytes, std::uint64_t totalSize, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  WavInfo info;
  bool haveFormat = false;
  std::uint16_t blockAlign = 0;
  std::uint64_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint64_t size = u32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || at + 8 + 16 > bytes.size()) {
        error = "format chunk too short";
        return std::nullopt;
      }
      const std::uint16_t format = u16(chunk + 8);
      info.channels = u16(chunk + 10);
      info.sampleRate = u32(chunk + 12);
      blockAlign = u16(chunk + 20);
      info.bitsPerSample = u16(chunk + 22);
      // 1 = integer PCM, 3 = float, 0xFFFE = extensible (its sub-format is one of those two).
      if (format != 1 && format != 3 && format != 0xFFFE) {
        error = fmt::format("unsupported sample format {}", format);
        return std::nullopt;
      }
      if (info.channels == 0 || info.sampleRate == 0 || blockAlign == 0) {
        error = "format chunk has no channels, rate or frame size";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return std::nullopt;
      }
      const std::uint64_t present = totalSize > at + 8 ? totalSize - (at + 8) : 0;
      info.frameCount = std::min(size, present) / blockAlign;
      return info;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

}  // namespace

std::optional<WavInfo> decodeWavHeader(std::span<const std::uint8_t> bytes, std::string& error) {
  return parse(bytes, bytes.size(), error);
}

std::optional<WavInfo> readWavInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    log::error("wav: cannot open '{}'", file.string());
    return std::nullopt;
  }
  const std::uint64_t totalSize = static_cast<std::uint64_t>(in.tellg());
  // The header and any chunks before the samples fit in the first few kilobytes.
  std::vector<std::uint8_t> head(std::min<std::uint64_t>(totalSize, 64 * 1024));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  std::string error;
  auto info = parse(head, totalSize, error);
  if (!info) log::error("wav: '{}': {}", file.string(), error);
  return info;
}

}  // namespace pinrova
