#pragma once
// A float RGBA picture and the few drawing tools the textures need: shapes given as signed
// distance functions (negative inside, in pixels), filled with anti-aliased edges and a paint
// that may depend on the position and the distance (gradients, outlines, bevels).
//
// Colours are sRGB-encoded values in 0..1 with straight (not premultiplied) alpha. Pixel (x, y)
// has its centre at (x + 0.5, y + 0.5); y grows downward, as in the PNG file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

namespace pinrova::gen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline Rgba hex(std::uint32_t rrggbb, float a = 1) {
  return {float((rrggbb >> 16) & 255) / 255.f, float((rrggbb >> 8) & 255) / 255.f, float(rrggbb & 255) / 255.f, a};
}
inline Rgba mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba shade(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Rgba withAlpha(Rgba c, float a) {
  c.a = a;
  return c;
}
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Hue 0..1, saturation, value -> colour.
Rgba hsv(float h, float s, float v, float a = 1);

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  // Composites `c` over the pixel, with its alpha scaled by `coverage`.
  void blend(int x, int y, const Rgba& c, float coverage = 1);
  // Bilinear lookup in pixel units, clamped at the borders.
  Rgba sample(float x, float y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

struct PixelBox {
  int x0, y0, x1, y1;  // x1, y1 exclusive
};

// Fills the shape `sdf(p)` (p in pixels) inside `box` with `paint(p, d)`; the edge is
// anti-aliased over one pixel.
template <class Sdf, class Paint>
void fillShape(Image& img, const PixelBox& box, Sdf&& sdf, Paint&& paint) {
  const int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
  const int x1 = std::min(img.width(), box.x1), y1 = std::min(img.height(), box.y1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float d = sdf(p);
      const float coverage = clamp01(0.5f - d);
      if (coverage > 0) img.blend(x, y, paint(p, d), coverage);
    }
  }
}

template <class Sdf, class Paint>
void fillShape(Image& img, Sdf&& sdf, Paint&& paint) {
  fillShape(img, PixelBox{0, 0, img.width(), img.height()}, sdf, paint);
}

// Signed distance functions, negative inside.
namespace sdf {
float circle(glm::vec2 p, glm::vec2 centre, float radius);
float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);  // approximate, good near the edge
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius);
float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// A closed polygon (either winding).
float polygon(glm::vec2 p, const std::vector<glm::vec2>& points);
// The band between radii, limited to angles [a0, a1] (radians, y down, 0 = +x), with round ends.
float arc(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float a0, float a1);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
}  // namespace sdf

// Area-averaged resize.
Image resized(const Image& src, int width, int height);
// Copies `src` into `dst` with its top-left corner at (x, y), replacing what was there.
void blit(Image& dst, const Image& src, int x, int y);
// Gives fully transparent pixels the colour of their nearest visible neighbours, so that texture
// filtering at a sprite's edge does not pull in black.
void bleedEdgeColors(Image& img, int passes = 8);

// Writes an 8-bit PNG, RGBA or (with `withAlpha` false) RGB. False after a message on stderr.
bool writePng(const Image& img, const std::filesystem::path& file, bool withAlpha);

}  // namespace pinrova::gen
