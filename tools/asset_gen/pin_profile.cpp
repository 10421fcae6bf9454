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
  // Greedy refinement of a fine trace of the outline: split the span whose chord strays furthest
  // from the curve until `count` stations are placed. Few stations then still follow the belly,
  // the neck and the dome, and the straight stretches get few.
  const int fine = 3000;
  std::vector<float> h(fine + 1), r(fine + 1);
  for (int i = 0; i <= fine; ++i) {
    h[std::size_t(i)] = kPinHeightInches * float(i) / fine;
    r[std::size_t(i)] = pinRadiusInches(h[std::size_t(i)]);
  }
  // The largest distance of the trace between a and b from their chord, and where it is.
  auto worst = [&](int a, int b, int& at) {
    const float dx = h[std::size_t(b)] - h[std::size_t(a)], dy = r[std::size_t(b)] - r[std::size_t(a)];
    const float len = std::max(std::hypot(dx, dy), 1e-6f);
    float most = 0.0f;
    at = -1;
    for (int i = a + 1; i < b; ++i) {
      const float d = std::fabs((h[std::size_t(i)] - h[std::size_t(a)]) * dy - (r[std::size_t(i)] - r[std::size_t(a)]) * dx) / len;
      if (d > most) most = d, at = i;
    }
    return most;
  };
  std::vector<int> chosen = {0, fine};
  while (int(chosen.size()) < count) {
    float most = -1.0f;
    int split = -1;
    for (std::size_t k = 0; k + 1 < chosen.size(); ++k) {
      int at = -1;
      const float d = worst(chosen[k], chosen[k + 1], at);
      if (at >= 0 && d > most) most = d, split = at;
    }
    if (split < 0) break;  // the trace is used up
    chosen.insert(std::upper_bound(chosen.begin(), chosen.end(), split), split);
  }
  std::vector<float> heights;
  for (int i : chosen) heights.push_back(h[std::size_t(i)]);
  return heights;
}

}  // namespace pinrova::gen
