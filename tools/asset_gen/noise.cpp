/*
 * Turns a position and a seed into smooth pseudo-random values. The noise functions find the
 * lattice cell around the point, hash its corners into gradient directions and blend the corners'
 * dot products with eased weights; the fbm functions stack octaves of that. No state is kept
 * between calls, so equal arguments give equal results.
 */
#include "noise.hpp"

#include <cmath>


namespace pinrova::gen {

namespace {

// Slope and curvature are both zero at 0 and 1, so neighbouring cells join without a visible
// crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Brings a lattice index into 0 .. period - 1. C++ remainders keep the sign, so -1 with period 4
// gives -1 and is lifted to 3.
int wrap(int i, int period) {
  if (period <= 0) return i;
  const int m = i % period;
  return m < 0 ? m + period : m;
}

// A quick lattice hash: noise is evaluated millions of times, and gradient choice needs no more.
std::uint32_t lattice(int x, int y, int z, std::uint64_t seed) {
  std::uint32_t h = std::uint32_t(seed ^ (seed >> 32)) ^ std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^
                    std::uint32_t(z) * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float grad2(int ix, int iy, std::uint64_t seed, float dx, float dy) {
  // Eight evenly spread directions.
  static const float dirs[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                   {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
  const auto h = lattice(ix, iy, 0, seed) >> 29;
  return dirs[h][0] * dx + dirs[h][1] * dy;
}

float grad3(int ix, int iy, int iz, std::uint64_t seed, float dx, float dy, float dz) {
  // The twelve cube edges, four repeated to make sixteen.
  static const float dirs[16][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                    {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                                    {1, 1, 0}, {-1, 1, 0}, {0, -1, 1}, {0, -1, -1}};
  const auto h = lattice(ix, iy, iz, seed) >> 28;
  return dirs[h][0] * dx + dirs[h][1] * dy + dirs[h][2] * dz;
}

}  // namespace

float noise2(float x, float y, std::uint64_t seed, int periodX, int periodY) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float dx = x - fx, dy = y - fy;
  // Both edges are wrapped separately: with period 4, the cell at 3 takes its right corner from 0.
  const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
  const int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
  const float u = fade(dx), v = fade(dy);
  const float a = lerp(grad2(x0, y0, seed, dx, dy), grad2(x1, y0, seed, dx - 1, dy), u);
  const float b = lerp(grad2(x0, y1, seed, dx, dy - 1), grad2(x1, y1, seed, dx - 1, dy - 1), u);
  // With unit gradients the blend peaks near 0.7071, which this factor brings to about 1.
  return lerp(a, b, v) * 1.4142f;
}

float noise3(float x, float y, float z, std::uint64_t seed) {
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = int(fx), iy = int(fy), iz = int(fz);
  const float dx = x - fx, dy = y - fy, dz = z - fz;
  const float u = fade(dx), v = fade(dy), w = fade(dz);
  float c[2][2];
  for (int j = 0; j < 2; ++j) {
    for (int k = 0; k < 2; ++k) {
      c[j][k] = lerp(grad3(ix, iy + j, iz + k, seed, dx, dy - j, dz - k),
                     grad3(ix + 1, iy + j, iz + k, seed, dx - 1, dy - j, dz - k), u);
    }
  }
  return lerp(lerp(c[0][0], c[1][0], v), lerp(c[0][1], c[1][1], v), w);
}

float fbm2(float x, float y, std::uint64_t seed, int octaves, int periodX, int periodY) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // A different seed per octave keeps the layers from repeating one pattern at smaller scales.
    sum += amplitude * noise2(x, y, seed + std::uint64_t(o) * 1013, periodX, periodY);
    norm += amplitude;
    amplitude *= 0.5f;
    x *= 2;
    y *= 2;
    // Periods count lattice cells, which halve in size with each octave: 4 must become 8 to repeat
    // at the same place.
    periodX *= 2;
    periodY *= 2;
  }
  // The 1.6 stretches the weighted average, so values can pass 1. octaves must be at least 1, or
  // norm stays 0.
  return sum / norm * 1.6f;
}

float fbm3(float x, float y, float z, std::uint64_t seed, int octaves) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * noise3(x, y, z, seed + std::uint64_t(o) * 1013);
    norm += amplitude;
    amplitude *= 0.5f;
    x *= 2;
    y *= 2;
    z *= 2;
  }
  return sum / norm * 1.6f;
}

}  // namespace pinrova::gen
