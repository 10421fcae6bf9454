/*
 * Copies glyph coverage from the atlas into a grey image and saves it as a PNG. For each quad,
 * renderText() maps pixel centres back into the atlas rectangle and adds the coverage found there;
 * writePng() inverts the result. Layout y grows upwards and image rows run downwards, so
 * renderText() flips once and writePng() copies rows in order. The atlas must still hold the
 * layout's glyphs when it is drawn.
 */
#include "text_image.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.hpp"

namespace pinrova::testing {

GreyImage renderText(const TextLayout& layout, const GlyphAtlas& atlas, int width, int height) {
  GreyImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
  const std::vector<std::uint8_t>& texels = atlas.pixels();
  for (const PositionedGlyph& g : layout.glyphs) {
    const float quadW = g.quadMax.x - g.quadMin.x;
    const float quadH = g.quadMax.y - g.quadMin.y;
    // Rounded outwards, then clamped to the image. A quad from 10.7 to 14.6 visits pixels 10 to
    // 14, and pixel 10 is dropped below because its centre, 10.5, lies outside.
    const int x0 = std::max(0, static_cast<int>(std::floor(g.quadMin.x)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(g.quadMax.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(g.quadMin.y)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(g.quadMax.y)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Pixel centres, nearest texel; with the quad on whole pixels and drawn at its raster
        // size this is an exact copy, as the GPU's linear filter would give.
        const float s = (static_cast<float>(x) + 0.5f - g.quadMin.x) / quadW;
        // Measured down from the quad's top edge, because the glyph's first atlas row is its top.
        const float t = (g.quadMax.y - (static_cast<float>(y) + 0.5f)) / quadH;
        if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
        const int tx = g.atlasRect.x + static_cast<int>(s * static_cast<float>(g.atlasRect.width));
        const int ty = g.atlasRect.y + static_cast<int>(t * static_cast<float>(g.atlasRect.height));
        const std::uint8_t c = texels[static_cast<std::size_t>(ty * atlas.width() + tx)];
        std::uint8_t& target = image.ink[static_cast<std::size_t>((height - 1 - y) * width + x)];
        // Quads may overlap, so coverage adds up to a limit of 255; 200 + 100 would otherwise wrap
        // to 44.
        target = static_cast<std::uint8_t>(std::min(255, target + c));
      }
    }
  }
  return image;
}

bool writePng(const GreyImage& image, const std::filesystem::path& file) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) return false;
  for (int y = 0; y < image.height; ++y) {
    // Rows are pitch bytes apart, which can be more than width * 3.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < image.width; ++x) {
      const auto grey = static_cast<std::uint8_t>(255 - image.at(x, y));
      row[x * 3 + 0] = row[x * 3 + 1] = row[x * 3 + 2] = grey;
    }
  }
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok) log::error("Could not write '{}': {}", file.string(), SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace pinrova::testing
