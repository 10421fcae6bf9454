#pragma once
// Text laid out in its box: wrapped at spaces (inside a word only when the word alone is wider
// than the box), each line in visual order (right-to-left runs drawn right to left), aligned by
// the nine alignments, and every glyph given its quad and its place in the glyph atlas.
//
// Layouts are made once per change and kept by the caller (keyed by the Text's revision, its
// box size, the pixels per unit and the atlas generation): making one shapes the text, which is
// far too slow to do every frame.
//
// Coordinates: box units (canvas units, the same as the font size), origin at the box's
// bottom-left corner, y up.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_shaper.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

class FontLibrary;

struct TextLayoutOptions {
  // Screen pixels per box unit: the glyphs are rasterised for that many pixels and their quads
  // snapped to that pixel grid, so text stays crisp when the canvas is scaled.
  float pixelsPerUnit = 1.0f;
  bool bold = false;
};

// One glyph to draw: a textured quad. The bitmap's top-left texel (uvMin) goes with the quad's
// top-left corner (quadMin.x, quadMax.y) and its bottom-right (uvMax) with (quadMax.x, quadMin.y).
// The atlas texture is single-channel coverage: colour = tint, alpha = tint alpha × coverage.
struct PositionedGlyph {
  glm::vec2 quadMin{0.0f};  // bottom-left corner, box units
  glm::vec2 quadMax{0.0f};  // top-right corner
  glm::vec2 uvMin{0.0f};    // atlas texture coordinates (0..1, v down the rows of the atlas)
  glm::vec2 uvMax{0.0f};
  AtlasRect atlasRect;      // the same rectangle in atlas pixels
  glm::vec2 origin{0.0f};   // pen position on the baseline, box units
  std::uint32_t cluster = 0;  // code point index (in the cleaned text) of the first character it draws
  int faceId = 0;             // FontFace::id() of the font it comes from
};

struct TextLine {
  std::uint32_t begin = 0;  // code points shown, logical order, without the spaces it broke at
  std::uint32_t end = 0;
  float left = 0.0f;        // left edge after alignment
  float width = 0.0f;
  float baseline = 0.0f;
  float ascent = 0.0f;      // above the baseline
  float descent = 0.0f;     // below the baseline (positive)
};

struct TextLayout {
  std::vector<PositionedGlyph> glyphs;  // only glyphs with ink; line by line, left to right
  std::vector<TextLine> lines;          // top to bottom; empty for empty text
  glm::vec2 size{0.0f};                 // widest line × total line height; 0 × 0 for empty text
  // A text cursor after the last character typed: its bottom point and its height.
  glm::vec2 caret{0.0f};
  float caretHeight = 0.0f;
  float fontSize = 0.0f;
  int pixelSize = 0;                    // the atlas bucket the glyphs were rasterised at
  std::uint64_t atlasGeneration = 0;    // compare with GlyphAtlas::generation(): if older, lay out again
};

// Wraps and places shaped text. `wrapWidth` ≤ 0 means no wrapping (explicit '\n' still breaks).
// With a null atlas only lines, size and caret are filled: that is measuring.
TextLayout arrangeText(const ShapedText& shaped, float fontSize, float wrapWidth, TextAlignment alignment,
                       glm::vec2 boxSize, float pixelsPerUnit, GlyphAtlas* atlas);
// The same into `out`, reusing its storage.
void arrangeText(const ShapedText& shaped, float fontSize, float wrapWidth, TextAlignment alignment, glm::vec2 boxSize,
                 float pixelsPerUnit, GlyphAtlas* atlas, TextLayout& out);

// Shaping and placing in one call: what the UI renderer uses.
class TextLayouter {
 public:
  TextLayouter(const FontLibrary& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

  // `fontSize` in box units; wrapping at `wrapWidth` (usually the box width, ≤ 0 for none).
  TextLayout layoutText(std::string_view utf8, float fontSize, float wrapWidth, TextAlignment alignment,
                        glm::vec2 boxSize, const TextLayoutOptions& options = {}) const;
  // The same into `out`, reusing its storage and the layouter's: laying a changed text out again
  // allocates nothing once the lists have grown to its size.
  void layoutText(std::string_view utf8, float fontSize, float wrapWidth, TextAlignment alignment, glm::vec2 boxSize,
                  const TextLayoutOptions& options, TextLayout& out) const;
  // True when the atlas was cleared after `layout` was made.
  bool isStale(const TextLayout& layout) const { return layout.atlasGeneration != atlas_.generation(); }

  const FontLibrary& fonts() const { return fonts_; }
  GlyphAtlas& atlas() const { return atlas_; }

 private:
  const FontLibrary& fonts_;
  mutable ShapedText shaped_;  // the last text shaped: kept for its storage
  GlyphAtlas& atlas_;
};

}  // namespace pinrova
