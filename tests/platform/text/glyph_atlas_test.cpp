// Packing glyphs into the atlas, telling the renderer what changed, and filling up.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"
#include "system_fonts.hpp"

namespace pinrova {
namespace {

// Checks glyph packing directly through the atlas and through layouts made with it. The first test
// requests glyphs by face, index and size, then compares the returned rectangles with each other,
// with the dirty rectangle and with a second request. Two later tests use atlases too small for
// one alphabet: glyphs that do not fit are left out during layout, and the next beginFrame() grows
// or clears the atlas, which raises the generation and makes older layouts stale. Rectangles are
// half open, so two that only share an edge do not overlap.
bool overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(GlyphAtlasTest, PacksManyGlyphsWithoutOverlapAndReportsWhatChanged) {
  const FontFace& face = *testing::systemFonts().face(FontRole::Latin);
  GlyphAtlas atlas(512, 512);
  const std::uint64_t version = atlas.version();
  EXPECT_FALSE(atlas.dirty());

  // Asked for out of order, so every glyph lands between ones already there.
  struct Asked {
    int size;
    std::uint32_t glyph;
    AtlasRect rect;
  };
  std::vector<Asked> asked;
  std::vector<AtlasRect> rects;
  for (int size : {33, 12, 20}) {
    // The index is unsigned, so the loop stops at 1; a condition of >= 0 would never become false.
    // Three sizes of 120 glyphs make 360 requests.
    for (std::uint32_t glyph = 120; glyph >= 1; --glyph) {
      const AtlasGlyph placed = atlas.glyph(face, glyph, size);
      asked.push_back({size, glyph, placed.rect});
      // A glyph without ink has width 0. It stays in the list of requests but has no area to
      // compare.
      if (placed.rect.width > 0) rects.push_back(placed.rect);
    }
  }
  // Of the 360 requests at most 59 may be without ink, which keeps the pairwise check below from
  // passing on a nearly empty list.
  ASSERT_GT(rects.size(), 300u);
  EXPECT_EQ(atlas.glyphCount(), asked.size()) << "glyphs without ink are remembered too";
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const AtlasRect& r = rects[i];
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 512 && r.y + r.height <= 512) << i;
    // An ASSERT stops at the first overlapping pair; with 360 rectangles there are up to 64620
    // pairs to report.
    for (std::size_t j = i + 1; j < rects.size(); ++j) ASSERT_FALSE(overlap(r, rects[j])) << i << " and " << j;
    // The border stays empty, so linear filtering never bleeds a neighbour in.
    for (int x = r.x; x < r.x + r.width; ++x) {
      // One byte per texel, rows 512 apart. The border belongs to the rectangle: with y = 10 and
      // height 8, the rows read are 10 and 17.
      EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(r.y * 512 + x)], 0);
      EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>((r.y + r.height - 1) * 512 + x)], 0);
    }
  }

  EXPECT_TRUE(atlas.dirty());
  EXPECT_GT(atlas.version(), version);
  for (const AtlasRect& r : rects) {
    const AtlasRect d = atlas.dirtyRect();
    // A renderer that uploads only the dirty rectangle would miss any glyph lying outside it.
    EXPECT_TRUE(r.x >= d.x && r.y >= d.y && r.x + r.width <= d.x + d.width && r.y + r.height <= d.y + d.height);
  }

  // Uploaded: every glyph asked for again is found where it was put, and changes nothing.
  atlas.markUploaded();
  // Read after markUploaded(), so the comparison below covers the repeated requests alone.
  const std::uint64_t uploaded = atlas.version();
  for (const Asked& a : asked) {
    const AtlasRect again = atlas.glyph(face, a.glyph, a.size).rect;
    ASSERT_TRUE(again.x == a.rect.x && again.y == a.rect.y && again.width == a.rect.width &&
                again.height == a.rect.height)
        << "glyph " << a.glyph << " at " << a.size << " px";
  }
  EXPECT_FALSE(atlas.dirty());
  EXPECT_EQ(atlas.version(), uploaded);
  EXPECT_EQ(atlas.glyphCount(), asked.size());
}

TEST(GlyphAtlasTest, WhenFullItLogsOnceAndClearsAtTheNextFrameMakingOldLayoutsStale) {
  const FontLibrary& fonts = testing::systemFonts();
  GlyphAtlas atlas(64, 64);
  const TextLayouter layouter(fonts, atlas);
  log::Capture capture;

  const TextLayout layout =
      layouter.layoutText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20.0f, 0.0f, TextAlignment::UpperLeft, {600, 40});
  // 64 * 64 = 4096 texels leave about 157 for each of 26 letters, too few at this size.
  EXPECT_LT(layout.glyphs.size(), 26u) << "what did not fit is left out this frame";
  // Overflows a second time in the same frame, which must not log again.
  layouter.layoutText("abcdefghijklmnopqrstuvwxyz", 20.0f, 0.0f, TextAlignment::UpperLeft, {600, 40});
  int fullLines = 0;
  for (const auto& line : capture.lines()) fullLines += line.text.find("is full") != std::string::npos;
  EXPECT_EQ(fullLines, 1);
  // Glyphs already placed stay valid until beginFrame(), so a layout made earlier in the frame can
  // still be drawn.
  EXPECT_FALSE(layouter.isStale(layout));

  const std::uint64_t generation = atlas.generation();
  atlas.beginFrame();
  EXPECT_EQ(atlas.generation(), generation + 1);
  EXPECT_EQ(atlas.glyphCount(), 0u);
  EXPECT_TRUE(layouter.isStale(layout));
  const AtlasRect everything = atlas.dirtyRect();
  EXPECT_EQ(everything.width * everything.height, 64 * 64) << "the whole texture is uploaded again";
  EXPECT_EQ(layouter.layoutText("ABC", 20.0f, 0.0f, TextAlignment::UpperLeft, {600, 40}).glyphs.size(), 3u);

  // A clear is only done when asked for.
  atlas.beginFrame();
  EXPECT_EQ(atlas.generation(), generation + 1);
}

TEST(GlyphAtlasTest, WhenFullItGrowsKeepingItsGlyphsUntilItsLargestSizeThenClears) {
  const FontLibrary& fonts = testing::systemFonts();
  // The third argument is the largest side the atlas may grow to. The test above leaves it out,
  // and its atlas is cleared at the same point.
  GlyphAtlas atlas(64, 64, 128);
  const TextLayouter layouter(fonts, atlas);
  log::Capture capture;

  const TextLayout first = layouter.layoutText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20.0f, 0.0f, TextAlignment::UpperLeft, {600, 40});
  ASSERT_FALSE(first.glyphs.empty());
  const AtlasRect kept = first.glyphs.front().atlasRect;
  // The texels are copied out before growing because their offsets change with the row length:
  // texel (5, 3) is at 3 * 64 + 5 = 197 now and at 3 * 128 + 5 = 389 afterwards.
  std::vector<std::uint8_t> keptPixels;
  for (int y = kept.y; y < kept.y + kept.height; ++y) {
    for (int x = kept.x; x < kept.x + kept.width; ++x) keptPixels.push_back(atlas.pixels()[static_cast<std::size_t>(y * 64 + x)]);
  }
  const std::size_t glyphs = atlas.glyphCount();
  const std::uint64_t generation = atlas.generation();

  atlas.beginFrame();
  EXPECT_EQ(atlas.width(), 128);
  EXPECT_EQ(atlas.height(), 128);
  EXPECT_EQ(atlas.glyphCount(), glyphs) << "growing keeps what was rasterised";
  EXPECT_EQ(atlas.generation(), generation + 1);
  EXPECT_TRUE(layouter.isStale(first)) << "its texture coordinates were for the smaller atlas";
  EXPECT_EQ(atlas.dirtyRect().width * atlas.dirtyRect().height, 128 * 128);
  std::size_t i = 0;
  for (int y = kept.y; y < kept.y + kept.height; ++y) {
    for (int x = kept.x; x < kept.x + kept.width; ++x) {
      ASSERT_EQ(atlas.pixels()[static_cast<std::size_t>(y * 128 + x)], keptPixels[i++]) << x << "," << y;
    }
  }
  const TextLayout again = layouter.layoutText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20.0f, 0.0f, TextAlignment::UpperLeft, {600, 40});
  EXPECT_EQ(again.glyphs.size(), 26u);
  // Overflowing an atlas that can still grow is not reported as full.
  for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find("is full"), std::string::npos) << line.text;

  // At its largest size, filling up clears it as before.
  for (const char* text : {"abcdefghijklmnopqrstuvwxyz", "0123456789!?", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    // These are 64 different characters for 128 * 128 = 16384 texels, or 256 each even without the
    // smaller glyphs already there, so they cannot all fit.
    layouter.layoutText(text, 40.0f, 0.0f, TextAlignment::UpperLeft, {2000, 80});
  }
  atlas.beginFrame();
  EXPECT_EQ(atlas.width(), 128);
  EXPECT_EQ(atlas.glyphCount(), 0u);
}

TEST(GlyphAtlasTest, BucketSizesAreExactForSmallTextAndCoarserAboveIt) {
  // 0 and -3 give the smallest size, 1, and 900 the largest, 256. 33 goes down to 32 and 35 up to
  // 36, the nearest multiples of 4; 50 lies midway between 48 and 52 and goes up. 100 and 200 move
  // by 4 and 8 pixels, a coarser grid.
  const std::pair<float, int> cases[] = {{0.0f, 1},   {-3.0f, 1},  {11.6f, 12}, {32.0f, 32}, {33.0f, 32},
                                         {35.0f, 36}, {50.0f, 52}, {100.0f, 104}, {200.0f, 208}, {900.0f, 256}};
  for (const auto& [pixels, bucket] : cases) EXPECT_EQ(GlyphAtlas::bucketPixelSize(pixels), bucket) << pixels;
}

}  // namespace
}  // namespace pinrova
