/*
 * Checks how the length of a WAV is worked out from its chunks, on bytes made by the asset
 * fixtures. decodeWavHeader works on bytes in memory and hands back a reason when it refuses;
 * readWavInfo takes a file and logs a failure with its name.
 */
#include "platform/assets/wav_file.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/assets/asset_fixtures.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

TEST(WavFile, LengthComesFromTheFormatAndDataChunks) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint32_t frames;
    bool listChunk;
  };
  // The lengths come to 3 s, 0.5 s and 0 s. The second case has a LIST chunk with the odd size 5:
  // a reader that did not skip its padding byte would miss the data chunk.
  for (const Case c : {Case{44100, 1, 44100 * 3, false}, Case{22050, 2, 22050 / 2, true}, Case{48000, 1, 0, false}}) {
    std::string error;
    const auto info = decodeWavHeader(test::wavBytes(c.rate, c.channels, c.frames, c.listChunk), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_EQ(info->frameCount, c.frames);
    EXPECT_DOUBLE_EQ(info->lengthSeconds(), double(c.frames) / c.rate);
  }
}

TEST(WavFile, ACutShortFileCountsOnlyTheSamplesThatAreThere) {
  auto bytes = test::wavBytes(1000, 1, 1000);
  // The data chunk still claims 2000 bytes but only 1000 are left, at 2 bytes a frame: 500 frames.
  bytes.resize(bytes.size() - 500 * 2);
  std::string error;
  const auto info = decodeWavHeader(bytes, error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->frameCount, 500u);
}

TEST(WavFile, WhatIsNotPcmWaveIsRejectedWithAReason) {
  auto noFormat = test::wavBytes(1000, 1, 10);
  // Byte 12 is where the format chunk's tag starts, after RIFF, the size and WAVE. Under another
  // name the chunk is passed over, and data comes first.
  std::memcpy(noFormat.data() + 12, "junk", 4);
  auto compressed = test::wavBytes(1000, 1, 10);
  compressed[20] = 2;  // ADPCM
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {{"text", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE"},
                        {"no format chunk", noFormat, "data chunk before the format chunk"},
                        {"compressed", compressed, "unsupported sample format 2"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeWavHeader(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(WavFile, ReadingAFileLooksOnlyAtItsHeader) {
  test::TempDir dir;
  const auto file = test::writeFile(dir.path() / "long.wav", test::wavBytes(22050, 1, 22050 * 70));
  const auto info = readWavInfo(file);
  ASSERT_TRUE(info);
  // Counting only samples already in memory, as for a cut file, would give less than 70 s if just
  // the start were read.
  EXPECT_NEAR(info->lengthSeconds(), 70.0, 1e-9);
  log::Capture capture;
  log::setEchoToStderr(false);
  EXPECT_FALSE(readWavInfo(dir.path() / "none.wav"));
  log::setEchoToStderr(true);
  EXPECT_TRUE(capture.contains("none.wav"));
}

}  // namespace
}  // namespace pinrova
