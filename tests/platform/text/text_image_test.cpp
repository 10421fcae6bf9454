// Text drawn from the atlas into pictures (written to <build>/text_samples/ to look at): ink
// lands where the layout says, for Latin, Hindi and Urdu.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"
#include "system_fonts.hpp"
#include "text_image.hpp"

namespace pinrova {
namespace {

// Lays out samples in three scripts, draws each into a PNG and checks the picture against the
// numbers in its layout. The samples share one atlas and one box, and each passes through
// layoutText(), renderText() and writePng(). The bounding box of the ink is then compared with the
// layout's first and last line and its width.
struct Sample {
  const char* file;
  const char* text;
  float fontSize;
  TextAlignment alignment;
};

TEST(TextImageTest, LinesDrawnFromTheAtlasPutInkInsideTheirLayout) {
  const Sample samples[] = {
      {"latin.png", "STRIKE! Pinrova bowling, frame 10: 300", 28.0f, TextAlignment::MiddleCenter},
      {"latin_small.png", "Swipe up to roll the ball. Tap to continue.", 14.0f, TextAlignment::MiddleLeft},
      {"hindi.png", "हमने इस खेल को प्यार और समर्पण के साथ बनाया है। कृपया ध्यान दें", 26.0f,
       TextAlignment::MiddleCenter},
      {"urdu.png", "براہ کرم اسے اپنے آلے پر کم از کم 5-6 دن تک کھیلیں!", 26.0f, TextAlignment::MiddleRight},
  };
  const std::filesystem::path folder = std::filesystem::path(PINROVA_BINARY_DIR) / "text_samples";
  std::filesystem::create_directories(folder);

  GlyphAtlas atlas(1024, 1024);
  const TextLayouter layouter(testing::systemFonts(), atlas);
  const glm::vec2 box{520, 160};
  for (const Sample& s : samples) {
    const TextLayout layout = layouter.layoutText(s.text, s.fontSize, box.x - 20.0f, s.alignment, box);
    const testing::GreyImage image = testing::renderText(layout, atlas, static_cast<int>(box.x), static_cast<int>(box.y));
    ASSERT_TRUE(testing::writePng(image, folder / s.file)) << s.file;

    // Ink: plenty of it, and its bounding box within the laid-out block (y flipped: row 0 at top).
    int inked = 0, minX = 9999, maxX = -1, minRow = 9999, maxRow = -1;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Only pixels at least half covered count, which keeps faint edges out of the bounding
        // box.
        if (image.at(x, y) < 128) continue;
        ++inked;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minRow = std::min(minRow, y), maxRow = std::max(maxRow, y);
      }
    }
    EXPECT_GT(inked, 500) << s.file;
    const TextLine& first = layout.lines.front();
    const TextLine& last = layout.lines.back();
    const float top = first.baseline + first.ascent;
    const float bottom = last.baseline - last.descent;
    // Layout heights count from the box bottom and rows from the top, so a block top at 120 in
    // this box of 160 is row 40. Two pixels of slack are allowed.
    EXPECT_GE(static_cast<float>(minRow), box.y - top - 2.0f) << s.file;
    EXPECT_LE(static_cast<float>(maxRow), box.y - bottom + 2.0f) << s.file;
    // Ink can be narrower than the layout, since advances include the blank space beside a letter.
    EXPECT_GE(static_cast<float>(maxX - minX), layout.size.x * 0.8f) << s.file;
    EXPECT_LE(static_cast<float>(maxX - minX), layout.size.x + 4.0f) << s.file;
  }
}

}  // namespace
}  // namespace pinrova
