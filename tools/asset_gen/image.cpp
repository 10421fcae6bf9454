/*
 * Draws on float pictures, resamples them and writes them as PNG. The shape functions return
 * distances in pixels, which fillShape turns into coverage for blend. Since colours are not
 * premultiplied, blend and resized weight them by alpha and divide it out again, while sample
 * mixes the four channels as they are. Pixel access through at() has no bounds check, so
 * coordinates must be inside the picture; blit clips for its caller. bleedEdgeColors belongs after
 * all drawing and before writePng, because it fills in colours that only later filtering will see.
 */
#include "image.hpp"

#include <png.h>

#include <cstdio>

#include <glm/geometric.hpp>

namespace pinrova::gen {

// The hue wraps, so 1.25 means 0.25. That gives hp = 1.5, the second of six sectors, and x = c /
// 2; with s = v = 1 the result is (0.5, 1, 0).
Rgba hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  const float c = v * s;
  const float hp = h * 6;
  const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  if (hp < 1) r = c, g = x;
  else if (hp < 2) r = x, g = c;
  else if (hp < 3) g = c, b = x;
  else if (hp < 4) g = x, b = c;
  else if (hp < 5) r = x, b = c;
  else r = c, b = x;
  const float m = v - c;
  return {r + m, g + m, b + m, a};
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

void Image::blend(int x, int y, const Rgba& c, float coverage) {
  Rgba& d = at(x, y);
  const float sa = clamp01(c.a * coverage);
  if (sa <= 0) return;
  const float outA = sa + d.a * (1 - sa);
  if (outA <= 0) return;
  // The two weights sum to 1. Half-transparent paint over a half-transparent pixel gives outA =
  // 0.75, with 2/3 of the colour from the paint and 1/3 from below.
  const float kd = d.a * (1 - sa) / outA, ks = sa / outA;
  d = {c.r * ks + d.r * kd, c.g * ks + d.g * kd, c.b * ks + d.b * kd, outA};
}

Rgba Image::sample(float x, float y) const {
  // The half pixel moves from centre coordinates to indices: x = 2.0 becomes 1.5, an even mix of
  // columns 1 and 2. Clamping at 0 also makes the int casts below round down. The picture must not
  // be empty, or the upper bound would fall below the lower.
  x = std::clamp(x - 0.5f, 0.0f, float(width_ - 1));
  y = std::clamp(y - 0.5f, 0.0f, float(height_ - 1));
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  const float tx = x - float(x0), ty = y - float(y0);
  return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
}

namespace sdf {

float circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// Divides the error in normalised length by its gradient to get pixels. With radii (4, 2) and a
// point 6 to the right of the centre, k = 1.5 and the gradient is 0.25, so the distance is 2. The
// centre itself has no gradient and is answered separately.
float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  const glm::vec2 q = (p - centre) / radii;
  const float k = glm::length(q);
  if (k <= 0) return -std::min(radii.x, radii.y);
  const glm::vec2 grad = q / (radii * k);  // gradient of the normalised length
  return (k - 1) / glm::length(grad);
}

// `halfSize` includes the rounding, so a larger radius cuts the corners without growing the box.
// The first term measures outside the inner box, the second inside it.
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
  const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
  const glm::vec2 pa = p - a, ba = b - a;
  // The lower limit on the divisor keeps a capsule with a == b from dividing by zero; it becomes a
  // circle.
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

// Needs at least one point. Distances stay squared until the end, so only one root is taken.
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Each edge crossed on one side of p flips the parity. The pair >= and < makes a vertex level
    // with p count for just one of two edges passing through it.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return inside ? -std::sqrt(d) : std::sqrt(d);
}

float arc(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float a0, float a1) {
  const glm::vec2 q = p - centre;
  float angle = std::atan2(q.y, q.x);
  // The angle is shifted to within half a turn of the middle, so arcs may cross the atan2 seam.
  // For a0 = 3 and a1 = 4, an angle of -3 becomes about 3.28 and is inside. This needs a0 <= a1.
  const float mid = 0.5f * (a0 + a1);
  const float twoPi = 6.2831853f;
  while (angle < mid - twoPi / 2) angle += twoPi;
  while (angle > mid + twoPi / 2) angle -= twoPi;
  if (angle >= a0 && angle <= a1) return std::fabs(glm::length(q) - radius) - halfWidth;
  const glm::vec2 e0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
  const glm::vec2 e1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

}  // namespace sdf

Image resized(const Image& src, int width, int height) {
  Image out(width, height);
  const float sx = float(src.width()) / float(width), sy = float(src.height()) / float(height);
  for (int y = 0; y < height; ++y) {
    const float fy0 = float(y) * sy, fy1 = fy0 + sy;
    for (int x = 0; x < width; ++x) {
      const float fx0 = float(x) * sx, fx1 = fx0 + sx;
      Rgba sum{};
      float weight = 0;
      // Source pixels count by their overlap with the output pixel's footprint. Going from 3
      // columns to 2, output column 0 covers 0 to 1.5, so it takes column 0 with weight 1 and
      // column 1 with 0.5. The min stops rounding in fx1 or fy1 from reading past the end.
      for (int iy = int(fy0); iy < std::min(int(std::ceil(fy1)), src.height()); ++iy) {
        const float wy = std::min(fy1, float(iy + 1)) - std::max(fy0, float(iy));
        for (int ix = int(fx0); ix < std::min(int(std::ceil(fx1)), src.width()); ++ix) {
          const float w = wy * (std::min(fx1, float(ix + 1)) - std::max(fx0, float(ix)));
          const Rgba& c = src.at(ix, iy);
          // Weighted by alpha so transparent pixels do not darken the edges.
          sum.r += c.r * c.a * w;
          sum.g += c.g * c.a * w;
          sum.b += c.b * c.a * w;
          sum.a += c.a * w;
          weight += w;
        }
      }
      // An output pixel with no alpha keeps its initial zeros, which avoids dividing by zero.
      if (sum.a > 0) out.at(x, y) = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / weight};
    }
  }
  return out;
}

void blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.height(); ++j) {
    for (int i = 0; i < src.width(); ++i) {
      if (x + i >= 0 && x + i < dst.width() && y + j >= 0 && y + j < dst.height()) dst.at(x + i, y + j) = src.at(i, j);
    }
  }
}

// The threshold is about half an 8-bit step (0.002 * 255 = 0.51), so the pixels to fill are
// roughly those stored with alpha 0. Each pass extends the colours by one pixel and leaves alpha
// alone.
void bleedEdgeColors(Image& img, int passes) {
  std::vector<std::uint8_t> known(std::size_t(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) known[std::size_t(y) * img.width() + x] = img.at(x, y).a > 0.002f;
  }
  for (int pass = 0; pass < passes; ++pass) {
    // Newly filled pixels are marked in a copy, so they cannot serve as sources in the same pass
    // and smear along the scan direction.
    std::vector<std::uint8_t> next = known;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        if (known[std::size_t(y) * img.width() + x]) continue;
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= img.width() || ny >= img.height()) continue;
            if (!known[std::size_t(ny) * img.width() + nx]) continue;
            const Rgba& c = img.at(nx, ny);
            r += c.r, g += c.g, b += c.b, ++n;
          }
        }
        if (n) {
          Rgba& c = img.at(x, y);
          c = {r / float(n), g / float(n), b / float(n), c.a};
          next[std::size_t(y) * img.width() + x] = 1;
        }
      }
    }
    known.swap(next);
  }
}

bool writePng(const Image& img, const std::filesystem::path& file, bool withAlpha) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "asset_gen: cannot write %s\n", file.c_str());
    return false;
  }
  const int channels = withAlpha ? 4 : 3;
  // Made before setjmp: a long jump must not skip a destructor.
  std::vector<png_byte> row(std::size_t(img.width()) * channels);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back here with a nonzero value, so this branch handles failed
  // set-up and later encoding errors alike. setjmp is reached only when both structs exist.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    std::fprintf(stderr, "asset_gen: PNG encoding failed for %s\n", file.c_str());
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(img.width()), png_uint_32(img.height()), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Level 3 packs nearly as tight as the default and writes two and a half times faster.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  // Clamping comes first because a larger value would wrap in a byte: 1.1 would give 281, stored
  // as 25.
  auto quantise = [](float v) { return png_byte(std::lround(clamp01(v) * 255.0f)); };
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const Rgba& c = img.at(x, y);
      png_byte* p = &row[std::size_t(x) * channels];
      p[0] = quantise(c.r);
      p[1] = quantise(c.g);
      p[2] = quantise(c.b);
      if (withAlpha) p[3] = quantise(c.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show up only here.
  return std::fclose(out) == 0;
}

}  // namespace pinrova::gen
