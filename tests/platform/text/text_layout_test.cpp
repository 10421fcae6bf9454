// Wrapping, alignment and measuring of laid-out text, and text that is not well-formed.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.hpp"
#include "platform/text/freetype_text_measurer.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"
#include "system_fonts.hpp"

namespace pinrova {
namespace {

// Checks laid-out text as numbers, without drawing it: where lines break, which characters each
// line covers, and where the block, glyphs and caret land in the box. The fixture's layOut() makes
// a new layouter for each call, and its results are compared with the measurer, with a layouter
// that is kept, or with expected positions. Line ranges are half open and count decoded code
// points, not bytes. Y grows upwards, so a lower line has a smaller baseline.
constexpr const char* kSentence = "Swipe up from the strip to roll the ball down the lane";

// GoogleTest constructs the fixture anew for each test, so every test starts with an empty atlas,
// while fonts refers to the one library loaded for the process. Keep fonts declared before
// measurer, which is initialised from it.
class TextLayoutTest : public ::testing::Test {
 protected:
  // The layouter is a temporary, but the glyphs it rasterises stay in the fixture's atlas for
  // later calls in the same test.
  TextLayout layOut(std::string_view text, float fontSize, float wrapWidth, TextAlignment alignment, glm::vec2 box) {
    return TextLayouter(fonts, atlas).layoutText(text, fontSize, wrapWidth, alignment, box);
  }

  const FontLibrary& fonts = testing::systemFonts();
  GlyphAtlas atlas{1024, 1024};
  FreeTypeTextMeasurer measurer{fonts};
};

TEST_F(TextLayoutTest, WrappingAtTheBoxWidthGivesMoreLinesAndATallerPreferredHeight) {
  const TextSize oneLine = measurer.measure(kSentence, 24.0f, 0.0f);
  // A third of the full width needs at least three lines. Words that do not fill their line can
  // add more, so the height may be three to five line heights.
  const float wrapWidth = oneLine.width / 3.0f;
  const TextSize wrapped = measurer.measure(kSentence, 24.0f, wrapWidth);
  EXPECT_LE(wrapped.width, wrapWidth);
  EXPECT_GE(wrapped.height, 3.0f * oneLine.height);
  EXPECT_LE(wrapped.height, 5.0f * oneLine.height);

  // Drawing and measuring agree, and every line but the break spaces is drawn.
  const TextLayout layout = layOut(kSentence, 24.0f, wrapWidth, TextAlignment::UpperLeft, {wrapWidth, 400});
  EXPECT_FLOAT_EQ(layout.size.x, wrapped.width);
  EXPECT_FLOAT_EQ(layout.size.y, wrapped.height);
  ASSERT_GE(layout.lines.size(), 3u);
  for (std::size_t i = 1; i < layout.lines.size(); ++i) {
    // The space at a break belongs to neither line: after a line with end 12, the next has begin
    // 13.
    EXPECT_EQ(layout.lines[i].begin, layout.lines[i - 1].end + 1) << "one space dropped at each break";
    EXPECT_LT(layout.lines[i].baseline, layout.lines[i - 1].baseline);
  }
  for (const PositionedGlyph& g : layout.glyphs) EXPECT_LE(g.origin.x, wrapWidth);

  // The same text wrapped at its own width stays on one line.
  EXPECT_FLOAT_EQ(measurer.measure(kSentence, 24.0f, oneLine.width).height, oneLine.height);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsCutBetweenCharacters) {
  const TextLayout layout = layOut("Supercalifragilistic", 20.0f, 60.0f, TextAlignment::UpperLeft, {60, 200});
  ASSERT_GE(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines.front().begin, 0u);
  // All 20 letters are covered, and the end index is one past the last.
  EXPECT_EQ(layout.lines.back().end, 20u);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    EXPECT_LE(layout.lines[i].width, 60.0f) << i;
    EXPECT_GT(layout.lines[i].end, layout.lines[i].begin) << "no empty line" << i;
    if (i > 0) {
      // Unlike a break at a space, a cut drops nothing, so end and begin are equal.
      EXPECT_EQ(layout.lines[i].begin, layout.lines[i - 1].end) << "nothing lost at a cut";
    }
  }
}

TEST_F(TextLayoutTest, ATextLaidOutAgainIntoItsOldLayoutMatchesAFreshOne) {
  // One layout and one layouter reused through texts of every kind: nothing of a longer, wrapped,
  // right-to-left or empty text before may stay behind.
  const TextLayouter layouter(fonts, atlas);
  TextLayout reused;
  for (const std::string& text : {std::string(kSentence), std::string("7"), std::string("ہر کھیل میں 10 فریم"), std::string(""),
                                 std::string("खेल शुरू करें"), std::string("bad \xC3 byte"), std::string("X\n/")}) {
    // This overload writes into an existing layout; the empty braces pass default options.
    layouter.layoutText(text, 24.0f, 200.0f, TextAlignment::MiddleCenter, {200, 300}, {}, reused);
    // Both layouters share the atlas, so the fresh layout finds the same placed glyphs and texture
    // coordinates can be compared exactly.
    const TextLayout fresh = layOut(text, 24.0f, 200.0f, TextAlignment::MiddleCenter, {200, 300});
    // The counts are asserted first because the loops below index both layouts by the fresh one's
    // size.
    ASSERT_EQ(reused.glyphs.size(), fresh.glyphs.size()) << text;
    ASSERT_EQ(reused.lines.size(), fresh.lines.size()) << text;
    EXPECT_EQ(reused.size, fresh.size) << text;
    EXPECT_EQ(reused.caret, fresh.caret) << text;
    EXPECT_EQ(reused.caretHeight, fresh.caretHeight) << text;
    for (std::size_t i = 0; i < fresh.glyphs.size(); ++i) {
      EXPECT_EQ(reused.glyphs[i].quadMin, fresh.glyphs[i].quadMin) << text << " glyph " << i;
      EXPECT_EQ(reused.glyphs[i].uvMin, fresh.glyphs[i].uvMin) << text << " glyph " << i;
      EXPECT_EQ(reused.glyphs[i].cluster, fresh.glyphs[i].cluster) << text << " glyph " << i;
    }
    for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
      EXPECT_EQ(reused.lines[i].begin, fresh.lines[i].begin) << text << " line " << i;
      EXPECT_EQ(reused.lines[i].left, fresh.lines[i].left) << text << " line " << i;
    }
  }
}

TEST_F(TextLayoutTest, ExplicitNewlinesBreakAndEmptyLinesKeepTheirHeight) {
  const TextSize one = measurer.measure("a", 20.0f, 0.0f);
  // Three lines: "a", an empty one and "b".
  EXPECT_FLOAT_EQ(measurer.measure("a\n\nb", 20.0f, 0.0f).height, 3.0f * one.height);
  // "\r\n" is one break, so this gives two lines and not three.
  EXPECT_FLOAT_EQ(measurer.measure("a\r\nb", 20.0f, 0.0f).height, 2.0f * one.height);
}

struct AlignmentCase {
  TextAlignment alignment;
  float left;  // 0 = left, 0.5 = centre, 1 = right of the free width
  float top;   // 0 = at the box top, 0.5 = centred, 1 = at the bottom
};

TEST_F(TextLayoutTest, TheNineAlignmentsPlaceTheBlockInTheBox) {
  const AlignmentCase cases[] = {
      {TextAlignment::UpperLeft, 0, 0},     {TextAlignment::UpperCenter, 0.5f, 0}, {TextAlignment::UpperRight, 1, 0},
      {TextAlignment::MiddleLeft, 0, 0.5f}, {TextAlignment::MiddleCenter, 0.5f, 0.5f},
      {TextAlignment::MiddleRight, 1, 0.5f}, {TextAlignment::LowerLeft, 0, 1},    {TextAlignment::LowerCenter, 0.5f, 1},
      {TextAlignment::LowerRight, 1, 1},
  };
  const glm::vec2 box{400, 200};
  for (const AlignmentCase& c : cases) {
    // Two lines of different widths: each line is aligned on its own.
    const TextLayout layout = layOut("STRIKE\nGutter ball", 30.0f, box.x, c.alignment, box);
    const std::string what = enumToJson(c.alignment, kTextAlignmentNames).dump();
    ASSERT_EQ(layout.lines.size(), 2u) << what;
    for (const TextLine& line : layout.lines) {
      EXPECT_NEAR(line.left, c.left * (box.x - line.width), 1e-3f) << what;
    }
    const TextLine& first = layout.lines.front();
    const float blockTop = first.baseline + first.ascent;
    // The baseline is measured from the box bottom, so box.y - blockTop is the gap above the
    // block. A block 70 high in this box of 200 leaves 130, and centring it gives a gap of 65.
    EXPECT_NEAR(box.y - blockTop, c.top * (box.y - layout.size.y), 1e-3f) << what;
    const float leftmostInk = layout.glyphs.front().quadMin.x;
    // The first glyph is the S of STRIKE. Its ink need not start exactly at the pen position,
    // hence the tolerance of 4.
    EXPECT_NEAR(leftmostInk, layout.lines.front().left, 4.0f) << what;
  }
}

TEST_F(TextLayoutTest, InvalidUtf8AndEmptyTextAreSafe) {
  {
    log::Capture capture;
    // Three kinds of bad input: \xC3 wants a continuation byte and gets "(", \xFF and \xFE occur
    // nowhere in UTF-8, and \xE0\xA4 is a three-byte sequence cut off by the end of the text.
    const TextLayout layout = layOut("Play\xC3\x28 \xFF\xFEnow\xE0\xA4", 24.0f, 0.0f, TextAlignment::UpperLeft, {400, 50});
    EXPECT_TRUE(capture.contains("invalid UTF-8"));
    ASSERT_EQ(layout.lines.size(), 1u);
    // "Play" and "now" alone make 7 glyphs.
    EXPECT_GE(layout.glyphs.size(), 7u) << "letters and replacement characters drawn";
  }
  // The explicit length keeps the bytes after the NUL; without it the string would be just "a".
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(layOut(withNul, 24.0f, 0.0f, TextAlignment::UpperLeft, {400, 50}).glyphs.size(), 2u)
      << "control characters are dropped";

  const TextLayout empty = layOut("", 24.0f, 100.0f, TextAlignment::MiddleCenter, {100, 50});
  EXPECT_TRUE(empty.glyphs.empty());
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.size, glm::vec2(0.0f));
  EXPECT_NEAR(empty.caret.x, 50.0f, 1e-3f) << "an empty field shows its caret where text will start";
  EXPECT_GT(empty.caretHeight, 24.0f);

  const TextSize emptySize = measurer.measure("", 24.0f, 100.0f);
  EXPECT_EQ(emptySize.width, 0.0f);
  EXPECT_EQ(emptySize.height, 0.0f);
  // A font size of 0 measures as no width, even with text.
  EXPECT_EQ(measurer.measure("abc", 0.0f, 0.0f).width, 0.0f);
  EXPECT_TRUE(layOut("   ", 24.0f, 10.0f, TextAlignment::UpperLeft, {10, 50}).glyphs.empty());
}

TEST_F(TextLayoutTest, ArbitraryBytesAtAnyWidthKeepEveryCharacterOnExactlyOneLine) {
  // Pieces of the game's scripts mixed with raw bytes, spaces and newlines.
  const std::string_view pieces[] = {"Strike ", "कृपया ", "براہ کرم ", "5-6", " ", "\n", "\xE0\xA4", "\xFF",
                                     "Supercalifragilistic", "ध्यान", "!", "\xD9\x84\xD8\xA7",
                                     "\xF0\x9F\x8E\xB3", "Zo\xC3\xAB"};  // an emoji no font has, Latin with a diaeresis
  // The fixed seed gives the same texts on each run, so the round number in a failure is enough to
  // find its text again.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // Unsigned overflow wraps, which the generator relies on. Its lowest bits repeat with a short
    // period, so eight are shifted out before the remainder is taken.
    return (seed >> 8) % n;
  };
  log::Capture quiet;  // invalid UTF-8 is logged; not the point here
  for (int round = 0; round < 60; ++round) {
    std::string text;
    // From 0 to 11 pieces, so empty texts occur too.
    const std::uint32_t count = next(12);
    for (std::uint32_t i = 0; i < count; ++i) text += pieces[next(std::size(pieces))];
    const float wrapWidth = static_cast<float>(next(4)) * 40.0f;  // 0 = no wrapping
    // The cast needs the nine alignments to be numbered 0 to 8.
    const auto alignment = static_cast<TextAlignment>(next(9));
    const TextLayout layout = layOut(text, 18.0f, wrapWidth, alignment, {wrapWidth, 100});

    // Shaped separately to get the decoded text, which the line ranges index; invalid bytes make
    // its length differ from a plain count of characters.
    const ShapedText shaped = shapeText(fonts, text);
    std::vector<int> seen(shaped.text.size(), 0);
    for (const TextLine& line : layout.lines) {
      ASSERT_LE(line.begin, line.end);
      ASSERT_LE(line.end, shaped.text.size());
      for (std::uint32_t i = line.begin; i < line.end; ++i) ++seen[i];
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const bool dropped = shaped.text[i] == U'\n' || shaped.text[i] == U' ';
      // A space or newline may be on no line, when a break used it up, but not on two. Any other
      // code point must be on exactly one.
      EXPECT_TRUE(seen[i] == 1 || (dropped && seen[i] == 0)) << "round " << round << " code point " << i;
    }
    for (const PositionedGlyph& g : layout.glyphs) {
      ASSERT_LE(g.atlasRect.x + g.atlasRect.width, atlas.width());
      ASSERT_LE(g.atlasRect.y + g.atlasRect.height, atlas.height());
    }
  }
}

TEST_F(TextLayoutTest, TheCaretFollowsTheLastCharacterTypedIncludingSpaces) {
  const TextLayout name = layOut("Ann", 24.0f, 0.0f, TextAlignment::MiddleLeft, {300, 40});
  const TextLayout withSpace = layOut("Ann ", 24.0f, 0.0f, TextAlignment::MiddleLeft, {300, 40});
  // Left aligned, the line starts at 0, so the caret after the last letter stands at the text's
  // width.
  EXPECT_NEAR(name.caret.x, name.size.x, 1e-3f);
  EXPECT_GT(withSpace.caret.x, name.caret.x + 3.0f);
  EXPECT_FLOAT_EQ(withSpace.size.x, name.size.x) << "trailing spaces do not widen the text";
  // The caret's y is its lower edge, so adding half its height gives the middle, expected at half
  // of the box height, 40 / 2 = 20.
  EXPECT_NEAR(name.caret.y + name.caretHeight * 0.5f, 20.0f, 1.0f) << "centred like the text";
}

TEST_F(TextLayoutTest, GlyphQuadsSitOnWholePixelsAtThePixelsPerUnitAsked) {
  TextLayoutOptions options;
  options.pixelsPerUnit = 2.0f;  // a canvas shown at twice its reference size
  // 15.5 units * 2 = 31 pixels, a size that is rasterised as it is. Centring leaves fractional
  // offsets in general, so whole pixel positions show that the quads were snapped.
  const TextLayout layout =
      TextLayouter(fonts, atlas).layoutText("Score 123", 15.5f, 0.0f, TextAlignment::MiddleCenter, {301, 41}, options);
  EXPECT_EQ(layout.pixelSize, 31);
  ASSERT_FALSE(layout.glyphs.empty());
  for (const PositionedGlyph& g : layout.glyphs) {
    // Converts back to pixels, where a quad edge at 10.5 units is pixel 21. The edges checked are
    // the left and the top.
    const float x = g.quadMin.x * 2.0f;
    const float y = g.quadMax.y * 2.0f;
    EXPECT_NEAR(x, std::round(x), 0.02f);
    EXPECT_NEAR(y, std::round(y), 0.02f);
    EXPECT_NEAR((g.quadMax.x - g.quadMin.x) * 2.0f, static_cast<float>(g.atlasRect.width), 1e-3f) << "one texel per pixel";
  }
}

}  // namespace
}  // namespace pinrova
