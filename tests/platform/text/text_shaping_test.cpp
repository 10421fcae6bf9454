// Shaping and visual order: Latin advances, Hindi conjuncts, Urdu right to left.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/font_library.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"
#include "platform/text/text_shaper.hpp"
#include "system_fonts.hpp"

namespace pinrova {
namespace {

class TextShapingTest : public ::testing::Test {
 protected:
  TextLayout layOut(std::string_view text, float fontSize = 32.0f) {
    return TextLayouter(fonts, atlas).layoutText(text, fontSize, 0.0f, TextAlignment::UpperLeft, {1000, 200});
  }
  // The pen position of the first glyph drawing code point `cluster`.
  static float xOfCluster(const TextLayout& layout, std::uint32_t cluster) {
    for (const PositionedGlyph& g : layout.glyphs) {
      if (g.cluster == cluster) return g.origin.x;
    }
    ADD_FAILURE() << "no glyph for code point " << cluster;
    return 0.0f;
  }

  const FontLibrary& fonts = testing::systemFonts();
  GlyphAtlas atlas{1024, 1024};
};

TEST_F(TextShapingTest, LatinGlyphsAdvanceLeftToRightOnOneSaneLine) {
  const TextLayout layout = layOut("Pinrova Bowling 300");
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.glyphs.size(), 17u) << "one glyph per letter and digit, spaces carry no ink";
  for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
    EXPECT_GT(layout.glyphs[i].origin.x, layout.glyphs[i - 1].origin.x) << i;
    EXPECT_GT(layout.glyphs[i].cluster, layout.glyphs[i - 1].cluster) << i;
  }
  EXPECT_NEAR(layout.glyphs.front().origin.x, 0.0f, 1e-3f);
  EXPECT_GT(layout.size.y, 32.0f * 1.1f);
  EXPECT_LT(layout.size.y, 32.0f * 1.6f);
  EXPECT_GT(layout.size.x, 32.0f * 19 * 0.4f);
  EXPECT_LT(layout.size.x, 32.0f * 19 * 0.7f);
  // Ink stays inside the line: a capital reaches up near the ascender, nothing falls below
  // the descender.
  const TextLine& line = layout.lines[0];
  for (const PositionedGlyph& g : layout.glyphs) {
    EXPECT_LE(g.quadMax.y, line.baseline + line.ascent + 2.0f);
    EXPECT_GE(g.quadMin.y, line.baseline - line.descent - 2.0f);
  }
}

TEST_F(TextShapingTest, DevanagariIsShapedIntoConjunctsInItsOwnFont) {
  const std::string_view hindi = "कृपया ध्यान दें";
  const ShapedText shaped = shapeText(fonts, hindi);
  ASSERT_EQ(shaped.text.size(), 15u);
  ASSERT_EQ(shaped.runs.size(), 1u) << "spaces join the Devanagari run";
  EXPECT_EQ(shaped.runs[0].face, fonts.face(FontRole::Devanagari));

  // ध्य is a half-form and a full letter: three code points, two glyphs; and every glyph is a
  // real one, not the missing-glyph box.
  EXPECT_LT(shaped.glyphs.size(), shaped.text.size());
  for (const ShapedGlyph& g : shaped.glyphs) EXPECT_NE(g.glyphIndex, 0u);
  // Clusters merged: some code points start no cluster of their own (no line break there).
  EXPECT_LT(std::count(shaped.clusterStart.begin(), shaped.clusterStart.end(), 1), 15);
}

TEST_F(TextShapingTest, UrduRunsRightToLeftInTheArabicScriptFont) {
  const TextLayout layout = layOut("براہ کرم توجہ دیں");
  ASSERT_FALSE(layout.glyphs.empty());
  const int arabicFace = fonts.face(FontRole::Arabic)->id();
  float rightmost = -1e9f;
  std::uint32_t rightmostCluster = 99;
  for (const PositionedGlyph& g : layout.glyphs) {
    EXPECT_EQ(g.faceId, arabicFace);
    if (g.origin.x > rightmost) {
      rightmost = g.origin.x;
      rightmostCluster = g.cluster;
    }
  }
  EXPECT_EQ(rightmostCluster, 0u) << "the first letter is drawn rightmost";
  // Word by word, the reading order runs from right to left.
  EXPECT_GT(xOfCluster(layout, 5), xOfCluster(layout, 9));   // کرم right of توجہ
  EXPECT_GT(xOfCluster(layout, 9), xOfCluster(layout, 14));  // توجہ right of دیں
  EXPECT_EQ(layout.caret.x, layout.lines[0].left) << "the caret after the last letter is at the left";
}

TEST_F(TextShapingTest, NumbersInsideUrduReadLeftToRight) {
  // "at least 5-6 days": the number keeps its order while the words around it run right to left.
  const TextLayout layout = layOut("کم از کم 5-6 دن");
  const float five = xOfCluster(layout, 9);
  const float six = xOfCluster(layout, 11);
  EXPECT_LT(five, six);
  EXPECT_LT(six, xOfCluster(layout, 0)) << "the number sits left of the words before it";
  EXPECT_GT(five, xOfCluster(layout, 13)) << "and right of the word after it";
}

TEST_F(TextShapingTest, NumbersKeepTheirOrderInAWrappedUrduParagraph) {
  // The region notice, wrapped at widths that put the number at the start, the middle and the end
  // of a line, and at widths that may cut it: wherever 5 and 6 share a line, 5 is left of 6.
  const std::string_view notice =
      "ہم نے اس کھیل کو محبت اور لگن کے ساتھ بنایا ہے۔ براہ کرم اسے اپنے آلے پر کم از کم 5-6 دن تک کھیلیں اور ہماری محنت "
      "کا تجربہ کریں!";
  const std::u32string text = shapeText(fonts, notice).text;
  const auto five = static_cast<std::uint32_t>(text.find(U'5'));
  ASSERT_EQ(text[five + 2], U'6');
  int sameLine = 0;
  for (float wrapWidth = 60.0f; wrapWidth <= 1400.0f; wrapWidth += 20.0f) {
    const TextLayout layout =
        TextLayouter(fonts, atlas).layoutText(notice, 32.0f, wrapWidth, TextAlignment::MiddleCenter, {wrapWidth, 800});
    const PositionedGlyph* glyphFive = nullptr;
    const PositionedGlyph* glyphSix = nullptr;
    for (const PositionedGlyph& g : layout.glyphs) {
      if (g.cluster == five) glyphFive = &g;
      if (g.cluster == five + 2) glyphSix = &g;
    }
    ASSERT_TRUE(glyphFive && glyphSix) << "at width " << wrapWidth;
    if (glyphFive->origin.y != glyphSix->origin.y) continue;
    ++sameLine;
    EXPECT_LT(glyphFive->origin.x, glyphSix->origin.x) << "at width " << wrapWidth;
  }
  EXPECT_GT(sameLine, 20);
}

TEST_F(TextShapingTest, LatinWordsInsideARightToLeftParagraphKeepTheirOrder) {
  const TextLayout layout = layOut("سکور STRIKE");
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_LT(xOfCluster(layout, 5), xOfCluster(layout, 6)) << "S left of T";
  EXPECT_LT(xOfCluster(layout, 10), xOfCluster(layout, 0)) << "the Latin word is left of the Urdu one";
}

}  // namespace
}  // namespace pinrova
