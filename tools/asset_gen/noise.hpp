#pragma once
// Seeded gradient noise (Perlin style) on a hashed lattice, and fractal sums of it.
// Values lie roughly in -1 .. 1.

#include <cstdint>

namespace pinrova::gen {

// 2D noise; with periods > 0 it repeats every periodX / periodY units (for tiling textures).
float noise2(float x, float y, std::uint64_t seed, int periodX = 0, int periodY = 0);
float noise3(float x, float y, float z, std::uint64_t seed);

// Sums of octaves, each twice the frequency and half the amplitude of the last, scaled back to
// about -1 .. 1.
float fbm2(float x, float y, std::uint64_t seed, int octaves, int periodX = 0, int periodY = 0);
float fbm3(float x, float y, float z, std::uint64_t seed, int octaves);

}  // namespace pinrova::gen
