// The sixteen ball skins. Each is a function on the sphere (a unit direction), sampled into an
// equirectangular picture: u = 0.5 faces -z (the bowler) and grows to the ball's right, v runs
// from the top (+y) to the bottom. Patterns are worked out in 3D, so nothing pinches at the poles.

#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "noise.hpp"
#include "rng.hpp"
#include "textures.hpp"

namespace pinrova::gen {

namespace {

using glm::vec3;

constexpr float kPi = 3.14159265f;

vec3 directionOf(float u, float v) {
  const float phi = (u - 0.5f) * 2 * kPi, theta = v * kPi;
  return {std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)};
}

float fbm(vec3 p, std::uint64_t seed, int octaves = 5) { return fbm3(p.x, p.y, p.z, seed, octaves); }

// A colour ramp through evenly spaced stops.
Rgba ramp(std::initializer_list<Rgba> stops, float t) {
  const std::vector<Rgba> s(stops);
  t = clamp01(t) * float(s.size() - 1);
  const int i = std::min(int(t), int(s.size()) - 2);
  return mix(s[std::size_t(i)], s[std::size_t(i) + 1], t - float(i));
}

// Marbling: noise bent by noise, the look of poured resin.
float marble(vec3 d, std::uint64_t seed, float scale, float warp) {
  const vec3 p = d * scale;
  const vec3 q(fbm(p, seed, 3), fbm(p + vec3(5.2f, 1.3f, 2.8f), seed + 1, 3), fbm(p + vec3(1.7f, 9.2f, 4.1f), seed + 2, 3));
  return fbm(p + warp * q, seed + 3, 4);
}

// Points spread evenly over the sphere (a Fibonacci spiral).
std::vector<vec3> spherePoints(int n, std::uint64_t seed) {
  std::vector<vec3> pts;
  Rng rng(seed);
  const float golden = kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < n; ++i) {
    const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(n);
    const float r = std::sqrt(1.0f - y * y);
    const float a = golden * float(i) + rng.rangef(-0.15f, 0.15f);
    pts.push_back(glm::normalize(vec3(r * std::cos(a), y, r * std::sin(a))));
  }
  return pts;
}

// Glitter: a few bright specks in a 3D grid of cells.
float sparkle(vec3 d, std::uint64_t seed, float cells, float density) {
  const vec3 p = d * cells;
  const vec3 cell = glm::floor(p);
  float best = 0;
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const vec3 c = cell + vec3(float(dx), float(dy), float(dz));
        const std::uint64_t h = hash64(seed, std::uint64_t(std::int64_t(c.x)), std::uint64_t(std::int64_t(c.y)),
                                       std::uint64_t(std::int64_t(c.z)));
        if (hashUnit(h) > density) continue;
        const vec3 at = c + vec3(float(hashUnit(h * 3)), float(hashUnit(h * 5)), float(hashUnit(h * 7)));
        const float size = 0.12f + 0.25f * float(hashUnit(h * 11));
        best = std::max(best, 1.0f - smoothstep(0.0f, size, glm::length(p - at)));
      }
    }
  }
  return best;
}

Rgba pearl(vec3 d, std::uint64_t seed, Rgba deep, Rgba mid, Rgba sheen) {
  const float m = marble(d, seed, 0.9f, 1.6f);
  Rgba c = ramp({deep, mid, deep}, 0.5f + 0.6f * m);
  const float glow = smoothstep(0.2f, 0.9f, fbm(d * 1.4f + vec3(3, 1, 2), seed + 9, 4));
  return mix(c, sheen, 0.55f * glow);
}

Rgba design(int index, vec3 d) {
  const std::uint64_t seed = 0xBA11 + std::uint64_t(index) * 101;
  switch (index) {
    case 0:  // ocean pearl
      return pearl(d, seed, hex(0x0B1F5C), hex(0x2A63D4), hex(0x7FE3F0));
    case 1: {  // ruby marble with white veins
      const float m = marble(d, seed, 0.8f, 2.2f);
      Rgba c = ramp({hex(0x2A0308), hex(0x8E0D1A), hex(0xE0283B), hex(0x8E0D1A)}, 0.5f + 0.7f * m);
      const float vein = 1.0f - smoothstep(0.0f, 0.12f, std::fabs(std::sin(3.5f * m + 1.5f * d.y)));
      return mix(c, hex(0xF7E9E0), 0.85f * vein);
    }
    case 2: {  // two-tone, split along a tilted wavy line
      const vec3 n = glm::normalize(vec3(0.35f, 1.0f, 0.2f));
      const float s = glm::dot(d, n) + 0.10f * fbm(d * 3.0f, seed, 3);
      const Rgba c = s > 0 ? pearl(d, seed + 1, hex(0xC2410C), hex(0xFF8A1F), hex(0xFFD27A))
                           : pearl(d, seed + 2, hex(0x2E0F63), hex(0x6A2BC2), hex(0xB58CF0));
      return mix(c, hex(0xFFF4E0), 1.0f - smoothstep(0.012f, 0.03f, std::fabs(s)));
    }
    case 3: {  // violet with glitter
      Rgba c = ramp({hex(0x1A0630), hex(0x4B1A7A), hex(0x1A0630)}, 0.5f + 0.5f * fbm(d * 2.0f, seed, 4));
      const float g = sparkle(d, seed + 1, 55.0f, 0.45f);
      const Rgba speck = ramp({hex(0xFF9BE0), hex(0xFFFFFF), hex(0xFFD36B)}, float(hashUnit(seed)) + 0.5f * d.x);
      return mix(c, speck, g);
    }
    case 4: {  // stars and stripes
      const float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f)) / (kPi / 2);  // -1 bottom .. 1 top
      if (lat > 0.38f) {
        Rgba c = hex(0x1B2F7A);
        const float star = sparkle(d, seed, 9.0f, 0.9f);
        return mix(c, hex(0xFFFFFF), smoothstep(0.55f, 0.75f, star));
      }
      const int band = int(std::floor((lat + 1.0f) / 1.38f * 9.0f));
      return band % 2 ? hex(0xF4F1EA) : hex(0xC8192E);
    }
    case 5: {  // polka dots
      static const std::vector<vec3> dots = spherePoints(46, 505);
      float nearest = 9;
      for (const vec3& p : dots) nearest = std::min(nearest, glm::length(d - p));
      const Rgba c = mix(hex(0xFF5C9D), hex(0xFF8DBA), 0.5f + 0.4f * fbm(d * 2.0f, seed, 3));
      return mix(c, hex(0xFFFFFF), 1.0f - smoothstep(0.135f, 0.145f, nearest));
    }
    case 6: {  // emerald and gold swirl
      const float m = marble(d, seed, 0.9f, 2.5f);
      Rgba c = ramp({hex(0x03281A), hex(0x0B7A46), hex(0x2ECC71), hex(0x0B7A46)}, 0.5f + 0.7f * m);
      const float vein = 1.0f - smoothstep(0.0f, 0.08f, std::fabs(std::sin(3.0f * m)));
      return mix(c, hex(0xE8C35A), 0.9f * vein);
    }
    case 7:  // ivory pearl with a pastel sheen
      return mix(pearl(d, seed, hex(0xE3D8C3), hex(0xFFFDF7), hex(0xF4CDE0)), hex(0xBFE3F2),
                 0.45f * smoothstep(0.2f, 0.9f, fbm(d * 1.5f, seed + 5, 3)));
    case 8: {  // galaxy
      const float n1 = fbm(d * 1.8f, seed, 5), n2 = fbm(d * 2.6f + vec3(4, 2, 1), seed + 1, 5);
      Rgba c = hex(0x05040F);
      c = mix(c, hex(0x5B1E9E), smoothstep(0.0f, 0.8f, n1));
      c = mix(c, hex(0xE0428F), 0.8f * smoothstep(0.3f, 0.9f, n2));
      c = mix(c, hex(0x3FA9F5), 0.6f * smoothstep(0.4f, 1.0f, n1 * n2 * 2));
      const float stars = std::max(sparkle(d, seed + 2, 60.0f, 0.25f), 0.8f * sparkle(d, seed + 3, 22.0f, 0.15f));
      return mix(c, hex(0xFFFFFF), stars);
    }
    case 9: {  // tiger stripes
      const float phi = std::atan2(d.x, -d.z);
      // Stripes that taper toward the poles and fork here and there.
      const float w = std::sin(phi * 9.0f + 1.6f * fbm(d * 1.8f, seed, 4) + 2.0f * d.y);
      const float taper = 0.45f + 0.4f * std::fabs(d.y) + 0.2f * fbm(d * 4.0f, seed + 1, 3);
      const Rgba c = ramp({hex(0xFFB52E), hex(0xE8731A)}, 0.5f + 0.5f * d.y);
      return mix(c, hex(0x140A05), smoothstep(taper, taper + 0.05f, w));
    }
    case 10: {  // camouflage
      Rgba c = hex(0x8A8152);
      if (fbm(d * 2.2f, seed, 4) > 0.05f) c = hex(0x4E5B2E);
      if (fbm(d * 2.6f, seed + 1, 4) > 0.25f) c = hex(0x6B4A2B);
      if (fbm(d * 3.2f, seed + 2, 4) > 0.42f) c = hex(0x1F2616);
      return c;
    }
    case 11: {  // racing chequers
      const float phi = std::atan2(d.x, -d.z) / (2 * kPi) + 0.5f;
      const float theta = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / kPi;
      const int i = int(std::floor(phi * 16)), j = int(std::floor(theta * 8));
      return (i + j) % 2 ? hex(0x111111) : hex(0xF5F5F5);
    }
    case 12: {  // flames rising from the bottom
      // Tongues: a wave round the ball, bent by noise stretched upward.
      const float height = 0.5f * (1.0f - d.y);  // 0 top .. 1 bottom
      const float phi = std::atan2(d.x, -d.z);
      const float bend = fbm(vec3(d.x * 2.5f, d.y * 0.8f, d.z * 2.5f), seed, 4);
      const float tongue = 0.5f + 0.5f * std::sin(phi * 7.0f + 3.0f * bend);
      const float flame = height + 0.28f * tongue * tongue + 0.1f * bend;
      Rgba c = ramp({hex(0x0C0C10), hex(0x1A1420)}, height);
      const float edge = smoothstep(0.62f, 0.64f, flame);
      const Rgba fire = ramp({hex(0xB3120F), hex(0xFF6A00), hex(0xFFD23F), hex(0xFFF3B0)}, (flame - 0.62f) * 2.6f);
      return mix(c, fire, edge);
    }
    case 13: {  // rainbow swirl
      const float phi = std::atan2(d.x, -d.z) / (2 * kPi);
      const float hue = phi + 0.3f * marble(d, seed, 0.7f, 1.5f) + 0.3f * d.y;
      return hsv(hue, 0.8f, 0.95f);
    }
    case 14: {  // honeycomb cells
      static const std::vector<vec3> cells = spherePoints(90, 1414);
      float f1 = 9, f2 = 9;
      int nearest = 0;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const float dist = glm::length(d - cells[i]);
        if (dist < f1) f2 = f1, f1 = dist, nearest = int(i);
        else if (dist < f2) f2 = dist;
      }
      const Rgba cell = ramp({hex(0xE89B0C), hex(0xFFC93C)}, float(hashUnit(hash64(seed, std::uint64_t(nearest)))));
      return mix(shade(cell, 1.0f - 1.2f * f1), hex(0x2B1A05), 1.0f - smoothstep(0.015f, 0.03f, f2 - f1));
    }
    default: {  // ice: pale blue marble with white veins
      const float m = marble(d, seed, 0.9f, 2.0f);
      Rgba c = ramp({hex(0x0E3A66), hex(0x4FA3D9), hex(0xBFE6FA)}, 0.5f + 0.7f * m);
      const float vein = 1.0f - smoothstep(0.0f, 0.05f, std::fabs(std::sin(3.5f * m + d.x)));
      return mix(c, hex(0xFFFFFF), 0.8f * vein);
    }
  }
}

// Rotates `d` about the x axis by `angle` radians (the icons look at the ball a little from above).
vec3 tiltedDown(vec3 d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {d.x, c * d.y - s * d.z, s * d.y + c * d.z};
}

// The three holes as seen on the icons: two finger holes side by side above the thumb hole.
float holeDarkness(vec3 d) {
  static const vec3 holes[] = {glm::normalize(vec3(-0.06f, 0.58f, -0.81f)), glm::normalize(vec3(0.26f, 0.56f, -0.79f)),
                               glm::normalize(vec3(0.12f, 0.22f, -0.97f))};
  static const float radii[] = {0.095f, 0.095f, 0.11f};
  float dark = 0;
  for (int i = 0; i < 3; ++i) dark = std::max(dark, 1.0f - smoothstep(radii[i] - 0.012f, radii[i], glm::length(d - holes[i])));
  return dark;
}

}  // namespace

Image makeBallIcon(int index) {
  // A lit, glossy sphere wearing skin `index`, over a soft contact shadow; transparent around it.
  const int size = kBallIconSize;
  const float radius = float(size) * 0.43f;
  const glm::vec2 centre(float(size) * 0.5f, float(size) * 0.47f);
  const vec3 light = glm::normalize(vec3(-0.45f, 0.65f, 0.62f));  // view space: x right, y up, z to the eye
  const vec3 halfway = glm::normalize(light + vec3(0, 0, 1));
  Image img(size, size);
  fillShape(img, [&](glm::vec2 p) { return sdf::ellipse(p, centre + glm::vec2(0, radius * 0.98f), glm::vec2(radius * 0.8f, radius * 0.13f)); },
            [&](glm::vec2 p, float) {
              const float r = glm::length((p - centre - glm::vec2(0, radius * 0.98f)) / glm::vec2(radius * 0.8f, radius * 0.13f));
              return rgb(0, 0, 0, 0.35f * (1.0f - smoothstep(0.3f, 1.0f, r)));
            });
  fillShape(img, [&](glm::vec2 p) { return sdf::circle(p, centre, radius); }, [&](glm::vec2 p, float) {
    glm::vec2 q = (p - centre) / radius;
    const float len = glm::length(q);
    if (len > 0.999f) q *= 0.999f / len;
    const vec3 n(q.x, -q.y, std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q))));
    // The eye looks along +z of the ball (u = 0.5 faces the bowler), from a little above.
    const vec3 d = tiltedDown(vec3(n.x, n.y, -n.z), 0.35f);
    Rgba c = design(index, glm::normalize(d));
    c = mix(c, rgb(0.07f, 0.07f, 0.08f), holeDarkness(glm::normalize(d)));
    const float diffuse = std::max(0.0f, glm::dot(n, light));
    const float shine = std::pow(std::max(0.0f, glm::dot(n, halfway)), 70.0f);
    const float sheen = std::pow(std::max(0.0f, glm::dot(n, halfway)), 9.0f);
    const float rim = std::pow(1.0f - n.z, 3.0f);
    Rgba lit = shade(c, 0.38f + 0.78f * diffuse);
    lit = mix(lit, rgb(0.75f, 0.82f, 0.95f), 0.22f * rim);
    const float glare = clamp01(0.95f * shine + 0.12f * sheen);
    lit = mix(lit, rgb(1, 1, 1), glare);
    lit.a = 1;
    return lit;
  });
  return img;
}

Image makeBallTexture(int index) {
  const int w = kBallTextureWidth, h = kBallTextureHeight;
  Image img(w, h);
  for (int y = 0; y < h - kBallHoleRows; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgba c = design(index, directionOf((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)));
      c.a = 1;
      img.at(x, y) = c;
    }
  }
  // The inside of the finger holes.
  for (int y = h - kBallHoleRows; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.at(x, y) = rgb(0.09f, 0.09f, 0.10f);
  }
  return img;
}

}  // namespace pinrova::gen
