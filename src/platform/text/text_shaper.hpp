#pragma once
// Shaping: UTF-8 in, glyphs out. The text is decoded (bad bytes replaced), split at '\n' into
// paragraphs, given bidirectional levels (so Urdu runs right to left, with its numbers left to
// right), cut into runs of one level and one font, and each run is shaped by HarfBuzz.
// Positions are in ems, so one shaping serves every font size; only wrapping and placing
// (text_layout.hpp) depend on the size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova {

class FontFace;
class FontLibrary;

struct ShapedGlyph {
  std::uint32_t glyphIndex = 0;  // in its run's face
  std::uint32_t cluster = 0;     // index in ShapedText::text of the first code point it draws
  float advance = 0.0f;          // ems
  float offsetX = 0.0f;          // ems, from the pen position
  float offsetY = 0.0f;          // ems, y up
};

struct ShapedRun {
  std::uint32_t begin = 0;  // code points [begin, end) of ShapedText::text
  std::uint32_t end = 0;
  std::uint8_t level = 0;   // bidirectional level: odd runs right to left
  const FontFace* face = nullptr;  // null when the library has no font
  std::uint32_t firstGlyph = 0;    // glyphs of the run in ShapedText::glyphs, in visual order
  std::uint32_t glyphCount = 0;
};

struct ShapedParagraph {
  std::uint32_t begin = 0;  // code points [begin, end); the '\n' that ends it is not included
  std::uint32_t end = 0;
  std::uint8_t level = 0;   // 1 when its first strong character is right to left
};

struct ShapedText {
  std::u32string text;                      // the decoded, cleaned text every index refers to
  std::vector<ShapedGlyph> glyphs;
  std::vector<ShapedRun> runs;              // logical order; no run crosses a paragraph
  std::vector<ShapedParagraph> paragraphs;  // at least one
  // Per code point: the advance (ems) of the cluster that starts there, else 0.
  std::vector<float> clusterAdvance;
  // Per code point: 1 where a cluster starts, the only places a line may break.
  std::vector<std::uint8_t> clusterStart;
  // The Latin face of the weight asked for: its metrics size empty lines. Null without fonts.
  const FontFace* baseFace = nullptr;
};

// Em advance per code point used when no font could be loaded (the headless measurer's figure).
inline constexpr float kFallbackAdvanceEm = 0.5f;

// Invalid UTF-8 is replaced by U+FFFD (and logged once per call), tabs become spaces, '\r' and
// other control characters are dropped.
ShapedText shapeText(const FontLibrary& fonts, std::string_view utf8, bool bold = false);
// The same into `out`, reusing its storage: shaping a changed text again allocates nothing once
// the lists have grown to its size.
void shapeText(const FontLibrary& fonts, std::string_view utf8, bool bold, ShapedText& out);

}  // namespace pinrova
