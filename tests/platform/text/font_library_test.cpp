// Finding fonts at run time, and what happens when they are not there.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/freetype_text_measurer.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"
#include "system_fonts.hpp"

namespace pinrova {
namespace {

namespace fs = std::filesystem;

// Builds font libraries from the installed fonts, from a folder that does not exist and from a
// folder holding a single Latin font. The first test reads the shared library from systemFonts().
// The other two construct their own, each with a log::Capture started beforehand, because the
// messages they look for are logged during construction. Both of these libraries are then used for
// layout, and one for measuring, to check that missing fonts still give usable results.
TEST(FontLibraryTest, FindsALatinFontAndAFontForEachScriptOnThisMachine) {
  const FontLibrary& fonts = testing::systemFonts();
  ASSERT_FALSE(fonts.empty());
  const FontFace* latin = fonts.face(FontRole::Latin);
  const FontFace* devanagari = fonts.face(FontRole::Devanagari);
  const FontFace* arabic = fonts.face(FontRole::Arabic);
  // The faces are dereferenced below, so a missing one must end the test here; an EXPECT would go
  // on to a null pointer.
  ASSERT_TRUE(latin && devanagari && arabic);
  EXPECT_TRUE(latin->hasCodePoint(U'A'));
  EXPECT_TRUE(devanagari->hasCodePoint(U'\u0915')) << devanagari->file();
  EXPECT_TRUE(arabic->hasCodePoint(U'\u06C1')) << "Urdu heh goal, in " << arabic->file();
  EXPECT_NE(fonts.face(FontRole::Latin, true), latin) << "a bold face is installed with fonts-noto-core";
  // An emoji in a player's name, which no script font has, comes from the symbol font.
  const FontFace* bowling = fonts.faceFor(U'\U0001F3B3', FontRole::Latin, false);
  EXPECT_TRUE(bowling->hasCodePoint(U'\U0001F3B3')) << "fonts-symbola is installed with the other fonts";
}

TEST(FontLibraryTest, MissingFontFolderIsLoggedAndTextIsStillMeasuredWithFixedMetrics) {
  log::Capture capture;
  const FontLibrary fonts({{"/nonexistent/pinrova-fonts"}, false});
  EXPECT_TRUE(fonts.empty());
  EXPECT_TRUE(capture.contains("/nonexistent/pinrova-fonts"));
  EXPECT_TRUE(capture.contains("No font found"));

  const FreeTypeTextMeasurer measurer(fonts);
  // With no face to ask, the width is 3 characters * 0.5 * 20 = 30 and the height 1 line * 1.2 *
  // 20 = 24.
  const TextSize size = measurer.measure("abc", 20.0f, 0.0f);
  EXPECT_FLOAT_EQ(size.width, 30.0f) << "half an em per character";
  EXPECT_FLOAT_EQ(size.height, 24.0f) << "1.2 em per line";

  GlyphAtlas atlas(64, 64);
  const TextLayout layout = TextLayouter(fonts, atlas).layoutText("abc", 20.0f, 0.0f, TextAlignment::UpperLeft, {100, 50});
  EXPECT_TRUE(layout.glyphs.empty());
  EXPECT_EQ(layout.lines.size(), 1u);
}

TEST(FontLibraryTest, AFolderWithOnlyALatinFontServesEveryScriptAndLogsWhatIsMissing) {
  const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(dejavu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  // The library takes a folder, not a file, so the font is copied into one of its own, where no
  // bold or script face sits beside it.
  const fs::path folder = fs::path(PINROVA_BINARY_DIR) / "text_test_fonts";
  fs::create_directories(folder);
  // Without overwrite_existing a second run in the same build folder would throw, as the copy is
  // already there.
  fs::copy_file(dejavu, folder / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);

  log::Capture capture;
  const FontLibrary fonts({{folder}, false});
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(fonts.face(FontRole::Latin)->file(), folder / "DejaVuSans.ttf");
  // Pointers are compared, so the fallback has to be the same face object and not a second load of
  // the file.
  EXPECT_EQ(fonts.face(FontRole::Devanagari), fonts.face(FontRole::Latin));
  EXPECT_EQ(fonts.face(FontRole::Latin, true), fonts.face(FontRole::Latin));
  EXPECT_TRUE(capture.contains("No Devanagari font"));
  EXPECT_TRUE(capture.contains("No Arabic-script font"));

  // Urdu and Hindi fall back to DejaVu (Arabic letters, boxes for Devanagari), never a crash.
  GlyphAtlas atlas(256, 256);
  const TextLayouter layouter(fonts, atlas);
  EXPECT_FALSE(layouter.layoutText("براہ کرم", 24.0f, 0.0f, TextAlignment::UpperLeft, {300, 50}).glyphs.empty());
  EXPECT_FALSE(layouter.layoutText("कृपया", 24.0f, 0.0f, TextAlignment::UpperLeft, {300, 50}).glyphs.empty());
}

}  // namespace
}  // namespace pinrova
