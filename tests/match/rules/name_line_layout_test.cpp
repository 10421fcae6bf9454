// A "name :  score" line as the real text shaper lays it out: whatever script the name is in, the
// name comes first on the left and the score last on the right.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "match/rules/standings_text.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"

namespace pinrova::match {
namespace {

TEST(NameAndScoreLine, TheScoreStaysRightOfANameInAnyScript) {
  const FontLibrary fonts;
  GlyphAtlas atlas{1024, 1024};
  const TextLayouter layouter(fonts, atlas);
  const char* const names[] = {"Ann", "\u0639\u0644\u06CC", "\u0939\u093f\u0902\u0926\u0940 \u0627\u0631\u062f\u0648",
                               "Ann \u0627\u0631\u062f\u0648"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string line = nameAndScoreLine(name, "28");
    const TextLayout layout = layouter.layoutText(line, 32.0f, 0.0f, TextAlignment::UpperLeft, {2000, 200});
    ASSERT_EQ(layout.lines.size(), 1u);
    // Clusters are code point indexes: the digits are the last two code points of the line.
    std::u32string codePoints;
    for (std::size_t i = 0; i < line.size(); ++i) codePoints += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? U'x' : U'\0';
    codePoints.erase(std::remove(codePoints.begin(), codePoints.end(), U'\0'), codePoints.end());
    const auto two = static_cast<std::uint32_t>(codePoints.size() - 2);
    float nameRight = -1e9f, twoX = 0.0f, eightX = 0.0f;
    for (const PositionedGlyph& g : layout.glyphs) {
      if (g.cluster == two) twoX = g.origin.x;
      else if (g.cluster == two + 1) eightX = g.origin.x;
      else if (g.cluster + 4 < two) nameRight = std::max(nameRight, g.quadMax.x);  // the name's own letters
    }
    EXPECT_LT(twoX, eightX) << "28 reads left to right";
    EXPECT_GT(twoX, nameRight) << "the score comes after the whole name";
  }
}

}  // namespace
}  // namespace pinrova::match
