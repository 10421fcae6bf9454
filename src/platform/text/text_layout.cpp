#include "platform/text/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/font_face.hpp"
#include "platform/text/font_library.hpp"

namespace pinrova {

namespace {

// Line metrics when no font could be loaded: 1.2 em lines, as the headless measurer has them.
constexpr float kFallbackAscentEm = 1.0f;
constexpr float kFallbackDescentEm = 0.2f;
// Lines (and runs on a line) the working lists have room for from the start: a text with more
// lines than any before then takes none of their growth in play.
constexpr std::size_t kWorkingListRoom = 8;

struct LineRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint32_t paragraph = 0;
  float width = 0.0f;
  float trailingSpaces = 0.0f;  // width of the spaces cut off its end
};

// [SECTION] Wrapping
// Greedy: a word goes on the line when it fits with the spaces before it, else it starts the
// next line; the spaces at a break belong to no line. A word wider than the whole line is cut
// between clusters.
void wrapParagraph(const ShapedText& shaped, std::uint32_t paragraph, float fontSize, float limit,
                   std::vector<LineRange>& lines) {
  const ShapedParagraph& p = shaped.paragraphs[paragraph];
  const std::u32string& text = shaped.text;
  auto advance = [&](std::uint32_t i) { return shaped.clusterAdvance[i] * fontSize; };

  std::uint32_t lineStart = p.begin;
  float lineWidth = 0.0f;
  bool lineHasWord = false;
  std::uint32_t i = p.begin;
  while (i < p.end) {
    const std::uint32_t spacesBegin = i;
    float spaces = 0.0f;
    for (; i < p.end && text[i] == U' '; ++i) spaces += advance(i);
    if (i == p.end) {
      lines.push_back({lineStart, spacesBegin, paragraph, lineWidth, spaces});
      return;
    }
    const std::uint32_t wordBegin = i;
    float word = 0.0f;
    for (; i < p.end && text[i] != U' '; ++i) word += advance(i);

    if (lineHasWord && lineWidth + spaces + word > limit) {
      lines.push_back({lineStart, spacesBegin, paragraph, lineWidth, spaces});
      lineStart = wordBegin;
      lineWidth = 0.0f;
      lineHasWord = false;
    } else {
      lineWidth += spaces;
    }

    if (lineWidth + word <= limit) {
      lineWidth += word;
    } else {
      for (std::uint32_t k = wordBegin; k < i; ++k) {
        if (!shaped.clusterStart[k]) continue;
        if (lineHasWord && lineWidth + advance(k) > limit) {
          lines.push_back({lineStart, k, paragraph, lineWidth, 0.0f});
          lineStart = k;
          lineWidth = 0.0f;
        }
        lineWidth += advance(k);
        lineHasWord = true;
      }
    }
    lineHasWord = true;
  }
  lines.push_back({lineStart, p.end, paragraph, lineWidth, 0.0f});
}

// [SECTION] Visual order
// The pieces of runs on one line, reordered: from the highest level down to the lowest odd
// one, every stretch at that level or above is reversed.
void reorderPieces(std::vector<const ShapedRun*>& pieces) {
  std::uint8_t highest = 0;
  std::uint8_t lowestOdd = std::numeric_limits<std::uint8_t>::max();
  for (const ShapedRun* run : pieces) {
    highest = std::max(highest, run->level);
    if (run->level & 1) lowestOdd = std::min(lowestOdd, run->level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i]->level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && pieces[j]->level >= level) ++j;
      std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

float horizontalStart(TextAlignment alignment, float boxWidth, float lineWidth) {
  switch (alignment) {
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter: return (boxWidth - lineWidth) * 0.5f;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight: return boxWidth - lineWidth;
    default: return 0.0f;
  }
}

// The y of the top of the block of lines.
float blockTop(TextAlignment alignment, float boxHeight, float blockHeight) {
  switch (alignment) {
    case TextAlignment::MiddleLeft:
    case TextAlignment::MiddleCenter:
    case TextAlignment::MiddleRight: return (boxHeight + blockHeight) * 0.5f;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight: return blockHeight;
    default: return boxHeight;
  }
}

struct LineMetrics {
  float ascent = 0.0f;
  float descent = 0.0f;
  float height = 0.0f;
};

void include(LineMetrics& m, const FontFace* face, float fontSize) {
  const float ascent = face ? face->ascender() : kFallbackAscentEm;
  const float descent = face ? -face->descender() : kFallbackDescentEm;
  const float height = face ? face->lineHeight() : kFallbackAscentEm + kFallbackDescentEm;
  m.ascent = std::max(m.ascent, ascent * fontSize);
  m.descent = std::max(m.descent, descent * fontSize);
  m.height = std::max({m.height, height * fontSize, m.ascent + m.descent});
}

template <class T>
std::vector<T> listWithRoom() {
  std::vector<T> list;
  list.reserve(kWorkingListRoom);
  return list;
}

}  // namespace

TextLayout arrangeText(const ShapedText& shaped, float fontSize, float wrapWidth, TextAlignment alignment,
                       glm::vec2 boxSize, float pixelsPerUnit, GlyphAtlas* atlas) {
  TextLayout out;
  arrangeText(shaped, fontSize, wrapWidth, alignment, boxSize, pixelsPerUnit, atlas, out);
  return out;
}

void arrangeText(const ShapedText& shaped, float fontSize, float wrapWidth, TextAlignment alignment, glm::vec2 boxSize,
                 float pixelsPerUnit, GlyphAtlas* atlas, TextLayout& out) {
  // A fresh layout that keeps the old one's storage.
  std::vector<PositionedGlyph> glyphs = std::move(out.glyphs);
  std::vector<TextLine> lines = std::move(out.lines);
  glyphs.clear();
  lines.clear();
  out = TextLayout{};
  out.glyphs = std::move(glyphs);
  out.lines = std::move(lines);
  if (!(fontSize > 0.0f)) return;
  if (!(pixelsPerUnit > 0.0f)) pixelsPerUnit = 1.0f;
  out.fontSize = fontSize;
  out.pixelSize = GlyphAtlas::bucketPixelSize(fontSize * pixelsPerUnit);
  if (atlas) out.atlasGeneration = atlas->generation();

  if (shaped.text.empty()) {
    LineMetrics m;
    include(m, shaped.baseFace, fontSize);
    const float top = blockTop(alignment, boxSize.y, m.ascent + m.descent);
    out.caret = {horizontalStart(alignment, boxSize.x, 0.0f), top - m.ascent - m.descent};
    out.caretHeight = m.ascent + m.descent;
    return;
  }

  // Widths are sums of advances, so a text that fits exactly must not wrap by a rounding error.
  const float limit = wrapWidth > 0.0f ? wrapWidth + fontSize * 1e-3f : std::numeric_limits<float>::infinity();
  // Working lists kept between calls (per thread), as the layout's own are.
  thread_local std::vector<LineRange> ranges = listWithRoom<LineRange>();
  thread_local std::vector<LineMetrics> metrics = listWithRoom<LineMetrics>();
  thread_local std::vector<const ShapedRun*> pieces = listWithRoom<const ShapedRun*>();
  ranges.clear();
  for (std::uint32_t p = 0; p < shaped.paragraphs.size(); ++p) wrapParagraph(shaped, p, fontSize, limit, ranges);

  // Metrics of each line come from the fonts on it, so a line of Urdu in Nastaliq is as tall
  // as that font needs.
  metrics.assign(ranges.size(), LineMetrics{});
  float blockHeight = 0.0f;
  for (std::size_t l = 0; l < ranges.size(); ++l) {
    bool any = false;
    for (const ShapedRun& run : shaped.runs) {
      if (run.end > ranges[l].begin && run.begin < ranges[l].end) {
        include(metrics[l], run.face, fontSize);
        any = true;
      }
    }
    if (!any) include(metrics[l], shaped.baseFace, fontSize);
    blockHeight += metrics[l].height;
    out.size.x = std::max(out.size.x, ranges[l].width);
  }
  out.size.y = blockHeight;

  auto snap = [pixelsPerUnit](float v) { return std::round(v * pixelsPerUnit) / pixelsPerUnit; };
  const float unitsPerBitmapPixel = fontSize / static_cast<float>(out.pixelSize);
  const float atlasW = atlas ? static_cast<float>(atlas->width()) : 1.0f;
  const float atlasH = atlas ? static_cast<float>(atlas->height()) : 1.0f;

  out.lines.reserve(ranges.size());
  float lineTop = blockTop(alignment, boxSize.y, blockHeight);
  for (std::size_t l = 0; l < ranges.size(); ++l) {
    const LineRange& range = ranges[l];
    TextLine line;
    line.begin = range.begin;
    line.end = range.end;
    line.width = range.width;
    line.left = horizontalStart(alignment, boxSize.x, range.width);
    line.ascent = metrics[l].ascent;
    line.descent = metrics[l].descent;
    line.baseline = lineTop - metrics[l].ascent;
    lineTop -= metrics[l].height;
    out.lines.push_back(line);
    if (!atlas) continue;

    pieces.clear();
    for (const ShapedRun& run : shaped.runs) {
      if (run.end > range.begin && run.begin < range.end && run.face) pieces.push_back(&run);
    }
    reorderPieces(pieces);
    float pen = line.left;
    for (const ShapedRun* run : pieces) {
      for (std::uint32_t g = run->firstGlyph; g < run->firstGlyph + run->glyphCount; ++g) {
        const ShapedGlyph& shapedGlyph = shaped.glyphs[g];
        if (shapedGlyph.cluster < range.begin || shapedGlyph.cluster >= range.end) continue;
        const glm::vec2 origin{pen + shapedGlyph.offsetX * fontSize, line.baseline + shapedGlyph.offsetY * fontSize};
        pen += shapedGlyph.advance * fontSize;
        const AtlasGlyph placed = atlas->glyph(*run->face, shapedGlyph.glyphIndex, out.pixelSize);
        if (placed.rect.width == 0) continue;

        // Whole screen pixels, so a glyph rasterised at the size it is shown maps texel to pixel.
        const glm::vec2 snapped{snap(origin.x), snap(origin.y)};
        PositionedGlyph glyph;
        glyph.origin = origin;
        glyph.cluster = shapedGlyph.cluster;
        glyph.faceId = run->face->id();
        glyph.atlasRect = placed.rect;
        glyph.quadMin.x = snapped.x + static_cast<float>(placed.left) * unitsPerBitmapPixel;
        glyph.quadMax.y = snapped.y + static_cast<float>(placed.top) * unitsPerBitmapPixel;
        glyph.quadMax.x = glyph.quadMin.x + static_cast<float>(placed.rect.width) * unitsPerBitmapPixel;
        glyph.quadMin.y = glyph.quadMax.y - static_cast<float>(placed.rect.height) * unitsPerBitmapPixel;
        glyph.uvMin = {static_cast<float>(placed.rect.x) / atlasW, static_cast<float>(placed.rect.y) / atlasH};
        glyph.uvMax = {static_cast<float>(placed.rect.x + placed.rect.width) / atlasW,
                       static_cast<float>(placed.rect.y + placed.rect.height) / atlasH};
        out.glyphs.push_back(glyph);
      }
    }
  }

  // The caret follows the last character, trailing spaces included: at the right end of a
  // left-to-right paragraph, at the left end of a right-to-left one.
  const TextLine& last = out.lines.back();
  const LineRange& lastRange = ranges.back();
  const bool rightToLeft = shaped.paragraphs[lastRange.paragraph].level & 1;
  out.caret.x = rightToLeft ? last.left - lastRange.trailingSpaces : last.left + last.width + lastRange.trailingSpaces;
  out.caret.y = last.baseline - last.descent;
  out.caretHeight = last.ascent + last.descent;
}

TextLayout TextLayouter::layoutText(std::string_view utf8, float fontSize, float wrapWidth, TextAlignment alignment,
                                    glm::vec2 boxSize, const TextLayoutOptions& options) const {
  const ShapedText shaped = shapeText(fonts_, utf8, options.bold);
  return arrangeText(shaped, fontSize, wrapWidth, alignment, boxSize, options.pixelsPerUnit, &atlas_);
}

void TextLayouter::layoutText(std::string_view utf8, float fontSize, float wrapWidth, TextAlignment alignment,
                              glm::vec2 boxSize, const TextLayoutOptions& options, TextLayout& out) const {
  shapeText(fonts_, utf8, options.bold, shaped_);
  arrangeText(shaped_, fontSize, wrapWidth, alignment, boxSize, options.pixelsPerUnit, &atlas_, out);
}

}  // namespace pinrova
