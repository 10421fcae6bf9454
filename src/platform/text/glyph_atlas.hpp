#pragma once
// Every glyph the UI has drawn, rasterised by FreeType into one single-channel 8-bit image that
// the renderer keeps as a texture. Glyphs are rasterised at a few bucket pixel sizes (so a text
// animating its size does not fill the atlas) and packed on shelves, each with an empty border
// so linear filtering never picks up a neighbour.
//
// When the atlas is full, the glyphs that do not fit draw as nothing until the next beginFrame(),
// which doubles its sides (keeping every glyph) if it may still grow, else logs once and clears
// it. Either way every layout made before then is stale (see generation()) and must be made
// again. The game's texts need a small part of the default 1024 × 1024, so it rarely grows: the
// pixels are held twice (here and as a texture), and every doubling costs four times the memory.
//
// Per frame: beginFrame(); lay out the texts that changed or are stale; if dirty(), upload
// dirtyRect() (or everything) and markUploaded(); draw.

#include <cstdint>
#include <vector>

namespace pinrova {

class FontFace;

// In atlas pixels; row 0 is the first row of pixels().
struct AtlasRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct AtlasGlyph {
  AtlasRect rect;  // the bitmap with its border; width 0 for a glyph with no ink (a space)
  int left = 0;    // pixels from the pen position to the rectangle's left edge (x right)
  int top = 0;     // pixels from the baseline up to the rectangle's top edge (y up)
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultSize = 1024;
  static constexpr int kDefaultLargestSize = 2048;
  static constexpr int kPadding = 1;         // empty pixels around every glyph
  static constexpr int kMaxPixelSize = 256;  // larger text is drawn from this size, scaled up

  // `largestSize` is the side it may grow to when full; 0 keeps it at width × height.
  explicit GlyphAtlas(int width = kDefaultSize, int height = kDefaultSize, int largestSize = 0);

  // The size glyphs for text `pixels` high (font size × pixels per unit) are rasterised at:
  // exact up to 32 px, then steps of 4, 8 and 16 px, at most kMaxPixelSize.
  static int bucketPixelSize(float pixels);

  // The glyph's place in the atlas, rasterising it on first use. `pixelSize` should come from
  // bucketPixelSize. A glyph that does not fit comes back with no ink.
  AtlasGlyph glyph(const FontFace& face, std::uint32_t glyphIndex, int pixelSize);

  // Call once per frame before any layout: grows or clears the atlas if it filled.
  void beginFrame();

  int width() const { return width_; }
  int height() const { return height_; }
  // width() × height() bytes, row after row, 0 = no ink, 255 = full coverage.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Bumped by every change of the pixels.
  std::uint64_t version() const { return version_; }
  // Bumped by every clear and growth; a layout made under an older generation points at wiped
  // glyphs or has the wrong texture coordinates.
  std::uint64_t generation() const { return generation_; }
  // Pixels changed since the last markUploaded(), and the rectangle that holds the changes.
  bool dirty() const { return dirty_.width > 0; }
  AtlasRect dirtyRect() const { return dirty_; }
  void markUploaded() { dirty_ = {}; }

  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int usedWidth = 0;
  };
  struct Entry {
    std::uint64_t key = 0;
    AtlasGlyph glyph;
  };

  bool place(int w, int h, AtlasRect& out);
  void reserveForSize();
  bool grow();
  void clear();
  void markDirty(const AtlasRect& r);

  int width_;
  int height_;
  int largestSize_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  // Sorted by key. Room for the glyphs a page of the game's text sizes holds is made with the
  // page, so a glyph drawn for the first time during play allocates nothing.
  std::vector<Entry> glyphs_;
  bool full_ = false;
  std::uint64_t version_ = 1;
  std::uint64_t generation_ = 1;
  AtlasRect dirty_{};
};

}  // namespace pinrova
