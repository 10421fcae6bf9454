#include "platform/text/glyph_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.hpp"
#include "platform/text/font_face.hpp"

namespace pinrova {

namespace {

std::uint64_t glyphKey(int faceId, std::uint32_t glyphIndex, int pixelSize) {
  return (static_cast<std::uint64_t>(faceId & 0xFFFF) << 48) | (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) |
         glyphIndex;
}

int roundUpTo(int value, int step) { return (value + step - 1) / step * step; }

// Shelf heights are rounded up to this, so a page has at most height / kShelfStep shelves.
constexpr int kShelfStep = 4;
// Room in the glyph table per page area. A glyph of the game's text sizes takes more than this
// with its border, so a full page fits; a page of tiny glyphs may outgrow it, at the cost of one
// reallocation.
constexpr int kPagePixelsPerGlyph = 16 * 16;

}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int largestSize)
    : width_(std::max(width, 16)),
      height_(std::max(height, 16)),
      largestSize_(largestSize),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {
  reserveForSize();
}

void GlyphAtlas::reserveForSize() {
  shelves_.reserve(static_cast<std::size_t>(height_ / kShelfStep));
  glyphs_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) / kPagePixelsPerGlyph);
}

int GlyphAtlas::bucketPixelSize(float pixels) {
  if (!(pixels > 0.0f)) return 1;  // also catches NaN
  auto nearest = [pixels](int step) { return step * static_cast<int>(std::lround(pixels / static_cast<float>(step))); };
  if (pixels <= 32.0f) return std::max(nearest(1), 1);
  if (pixels <= 64.0f) return nearest(4);
  if (pixels <= 128.0f) return nearest(8);
  return std::min(nearest(16), kMaxPixelSize);
}

AtlasGlyph GlyphAtlas::glyph(const FontFace& face, std::uint32_t glyphIndex, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::uint64_t key = glyphKey(face.id(), glyphIndex, pixelSize);
  const auto at =
      std::lower_bound(glyphs_.begin(), glyphs_.end(), key, [](const Entry& e, std::uint64_t k) { return e.key < k; });
  if (at != glyphs_.end() && at->key == key) return at->glyph;
  if (full_) return {};  // until the clear at the next frame
  auto remember = [&](const AtlasGlyph& placed) {
    glyphs_.insert(at, {key, placed});
    return placed;
  };

  FT_Face ft = face.rasterFace();
  // Light hinting snaps only vertically: crisp baselines and x-heights, while the horizontal
  // shapes keep matching the unhinted advances the layout uses.
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
      FT_Load_Glyph(ft, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
      ft->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    log::error("Glyph {} of font '{}' at {} px could not be rasterised; drawn as nothing", glyphIndex,
               log::printable(face.file().filename().string()), pixelSize);
    return remember({});
  }

  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  AtlasGlyph result;
  if (bitmap.width == 0 || bitmap.rows == 0) {
    return remember(result);
  }

  const int w = static_cast<int>(bitmap.width) + 2 * kPadding;
  const int h = static_cast<int>(bitmap.rows) + 2 * kPadding;
  if (w > width_ || h > height_) {
    log::error("Glyph {} at {} px is larger than the {}x{} glyph atlas; drawn as nothing", glyphIndex, pixelSize,
               width_, height_);
    return remember(result);
  }
  if (!place(w, h, result.rect)) {
    if (width_ * 2 > largestSize_ || height_ * 2 > largestSize_) {
      log::error("Glyph atlas {}x{} is full ({} glyphs); it is cleared at the next frame and its texts laid out again",
                 width_, height_, glyphs_.size());
    }
    full_ = true;
    return {};
  }
  result.left = ft->glyph->bitmap_left - kPadding;
  result.top = ft->glyph->bitmap_top + kPadding;

  // The border stays 0 from the clear.
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::uint8_t* target = pixels_.data() + static_cast<std::size_t>(result.rect.y + kPadding + static_cast<int>(row)) *
                                                static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(result.rect.x + kPadding);
    std::copy(source, source + bitmap.width, target);
  }
  markDirty(result.rect);
  return remember(result);
}

bool GlyphAtlas::place(int w, int h, AtlasRect& out) {
  // The lowest shelf that takes the glyph with at most a third of the shelf's height to spare.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_) {
    if (shelf.height >= h && shelf.height * 2 <= h * 3 && shelf.usedWidth + w <= width_ &&
        (!best || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (!best) {
    // Heights rounded up a little so glyphs of one size share shelves.
    const int shelfHeight = std::min(roundUpTo(h, kShelfStep), height_);
    if (nextShelfY_ + shelfHeight > height_) return false;
    shelves_.push_back({nextShelfY_, shelfHeight, 0});
    nextShelfY_ += shelfHeight;
    best = &shelves_.back();
  }
  out = {best->usedWidth, best->y, w, h};
  best->usedWidth += w;
  return true;
}

void GlyphAtlas::beginFrame() {
  if (full_ && !grow()) clear();
}

bool GlyphAtlas::grow() {
  const int width = width_ * 2, height = height_ * 2;
  if (width > largestSize_ || height > largestSize_) return false;
  // The glyphs keep their places in the top-left quarter; the shelves go on across the new width.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int row = 0; row < height_; ++row) {
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_, width_,
                pixels.begin() + static_cast<std::ptrdiff_t>(row) * width);
  }
  log::info("glyph atlas grows from {}x{} to {}x{} ({} glyphs)", width_, height_, width, height, glyphs_.size());
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  reserveForSize();
  full_ = false;
  ++generation_;
  markDirty({0, 0, width_, height_});
  return true;
}

void GlyphAtlas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelves_.clear();
  nextShelfY_ = 0;
  glyphs_.clear();
  full_ = false;
  ++generation_;
  markDirty({0, 0, width_, height_});
}

void GlyphAtlas::markDirty(const AtlasRect& r) {
  ++version_;
  if (dirty_.width == 0) {
    dirty_ = r;
    return;
  }
  const int x0 = std::min(dirty_.x, r.x);
  const int y0 = std::min(dirty_.y, r.y);
  const int x1 = std::max(dirty_.x + dirty_.width, r.x + r.width);
  const int y1 = std::max(dirty_.y + dirty_.height, r.y + r.height);
  dirty_ = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pinrova
