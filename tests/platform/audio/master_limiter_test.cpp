// The mixer's safety limiter: a mix under the ceiling passes untouched; a sum past it comes out
// at the ceiling, as one gain for every channel (so the stereo picture holds), and the gain
// recovers afterwards instead of jumping back.

#include "platform/audio/master_limiter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pinrova {
namespace {

constexpr int kRate = 44100;

// `seconds` of a stereo sine at `amplitude`, the right channel at half the left.
std::vector<float> sine(float amplitude, double seconds) {
  std::vector<float> out;
  for (int i = 0; i < int(seconds * kRate); ++i) {
    const float v = amplitude * std::sin(6.2831853f * 440.0f * float(i) / kRate);
    out.push_back(v);
    out.push_back(0.5f * v);
  }
  return out;
}

float peakOf(const std::vector<float>& samples, std::size_t from = 0) {
  float peak = 0;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

TEST(MasterLimiter, AMixUnderTheCeilingPassesUnchanged) {
  MasterLimiter limiter(kRate);
  const std::vector<float> before = sine(0.9f, 0.1);
  std::vector<float> after = before;
  limiter.process(after.data(), after.size() / 2, 2);
  EXPECT_EQ(after, before);
  EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(MasterLimiter, ASumPastFullScaleComesOutAtTheCeilingOnBothChannels) {
  MasterLimiter limiter(kRate, 0.98f);
  std::vector<float> loud = sine(1.6f, 0.2);
  const std::vector<float> before = loud;
  limiter.process(loud.data(), loud.size() / 2, 2);
  EXPECT_LE(peakOf(loud), 0.98f + 1e-6f);
  EXPECT_GT(peakOf(loud), 0.95f) << "limited to the ceiling, not far below it";
  for (std::size_t i = 0; i < loud.size(); i += 2) {
    if (std::fabs(before[i]) > 0.01f) {
      EXPECT_NEAR(loud[i + 1] / loud[i], 0.5f, 1e-4f) << "one gain for both channels";
    }
  }
}

TEST(MasterLimiter, TheGainRecoversGraduallyAfterALoudMoment) {
  MasterLimiter limiter(kRate, 0.98f, 0.15f);
  std::vector<float> burst = sine(2.0f, 0.05);
  limiter.process(burst.data(), burst.size() / 2, 2);
  const float dipped = limiter.gain();
  EXPECT_LT(dipped, 0.5f);

  std::vector<float> quiet = sine(0.2f, 0.05);
  limiter.process(quiet.data(), quiet.size() / 2, 2);
  EXPECT_GT(limiter.gain(), dipped);
  EXPECT_LT(limiter.gain(), 0.9f) << "no jump back to full gain";
  std::vector<float> later = sine(0.2f, 1.0);
  limiter.process(later.data(), later.size() / 2, 2);
  EXPECT_GT(limiter.gain(), 0.99f);
}

}  // namespace
}  // namespace pinrova
