#include "pin_profile.hpp"

#include <algorithm>
#include <cmath>

namespace pinrova::gen {

namespace {

// (height, diameter) in inches.
struct Station {
  float h, d;
};
constexpr Station kStations[] = {{0.0f, 2.031f},  {0.75f, 2.828f}, {2.25f, 3.906f},  {3.375f, 4.510f},
                                 {4.5f, 4.766f},  {5.875f, 4.563f}, {7.25f, 3.703f},  {8.625f, 2.472f},
                                 {9.375f, 1.965f}, {10.0f, 1.797f}, {10.875f, 1.870f}, {11.75f, 2.094f},
                                 {12.5f, 2.406f}, {13.5f, 2.547f}};
constexpr int kCount = int(sizeof(kStations) / sizeof(kStations[0]));
constexpr float kDomeStart = 13.5f;
constexpr float kDomeRadius = 2.547f / 2;

// Monotone cubic (Fritsch-Carlson) through the stations: no overshoot at the belly or the neck.
float slope(int i) {
  auto secant = [](int a) { return (kStations[a + 1].d - kStations[a].d) / (kStations[a + 1].h - kStations[a].h); };
  if (i == 0) return secant(0);
  if (i == kCount - 1) return 0.0f;  // the dome starts level
  const float s0 = secant(i - 1), s1 = secant(i);
  if (s0 * s1 <= 0) return 0.0f;
  return 2.0f / (1.0f / s0 + 1.0f / s1);
}

}  // namespace

float pinRadiusInches(float inches) {
  if (inches <= 0) return kStations[0].d / 2;
  if (inches >= kPinHeightInches) return 0.0f;
  if (inches >= kDomeStart) {
    const float t = (inches - kDomeStart) / (kPinHeightInches - kDomeStart);
    return kDomeRadius * std::sqrt(std::max(0.0f, 1.0f - t * t));
  }
  int i = 0;
  while (i < kCount - 2 && inches > kStations[i + 1].h) ++i;
  const Station a = kStations[i], b = kStations[i + 1];
  const float span = b.h - a.h, t = (inches - a.h) / span;
  const float t2 = t * t, t3 = t2 * t;
  const float d = (2 * t3 - 3 * t2 + 1) * a.d + (t3 - 2 * t2 + t) * span * slope(i) + (-2 * t3 + 3 * t2) * b.d +
                  (t3 - t2) * span * slope(i + 1);
  return d / 2;
}

std::vector<float> pinProfileStations(int count) {
  // Even steps in arc length, so the dome and the belly get their share.
  const int fine = 4000;
  std::vector<float> length(fine + 1, 0.0f);
  for (int i = 1; i <= fine; ++i) {
    const float h0 = kPinHeightInches * float(i - 1) / fine, h1 = kPinHeightInches * float(i) / fine;
    length[i] = length[i - 1] + std::hypot(h1 - h0, pinRadiusInches(h1) - pinRadiusInches(h0));
  }
  std::vector<float> heights;
  for (int k = 0; k < count; ++k) {
    const float target = length[fine] * float(k) / float(count - 1);
    const int i = int(std::lower_bound(length.begin(), length.end(), target) - length.begin());
    heights.push_back(kPinHeightInches * float(std::min(i, fine)) / fine);
  }
  heights.front() = 0.0f;
  heights.back() = kPinHeightInches;
  return heights;
}

}  // namespace pinrova::gen
