// Cost of text layout: a text is shaped once per change, then its layout is reused every frame
// until it changes again. Measuring (best fit tries many sizes) reuses one shaping.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/log.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/freetype_text_measurer.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"

namespace pinrova {
namespace {

constexpr const char* kLatin40 = "Swipe up from the strip to roll the ball";  // 40 characters
constexpr const char* kHindi =
    "हमने इस खेल को प्यार और समर्पण के साथ बनाया है। कृपया इसे अपने डिवाइस पर कम से कम 5 - 6 दिन खेलें और हमारे समर्पण को महसूस करें!";
constexpr const char* kUrdu =
    "ہم نے اس کھیل کو محبت اور لگن کے ساتھ بنایا ہے۔ براہ کرم اسے اپنے آلے پر کم از کم 5-6 دن تک کھیلیں اور ہماری محنت کا تجربہ کریں!";

const FontLibrary& fonts() {
  static const FontLibrary library;
  return library;
}

// Shaping, wrapping and placing, glyphs already in the atlas: a text that changed.
void layoutWarmAtlas(benchmark::State& state, const char* text, float wrapWidth) {
  GlyphAtlas atlas;
  const TextLayouter layouter(fonts(), atlas);
  layouter.layoutText(text, 28.0f, wrapWidth, TextAlignment::MiddleCenter, {500, 400});
  for (auto _ : state) {
    TextLayout layout = layouter.layoutText(text, 28.0f, wrapWidth, TextAlignment::MiddleCenter, {500, 400});
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}

void BM_LayoutLatin40(benchmark::State& state) { layoutWarmAtlas(state, kLatin40, 0.0f); }
void BM_LayoutHindiNotice(benchmark::State& state) { layoutWarmAtlas(state, kHindi, 500.0f); }
void BM_LayoutUrduNotice(benchmark::State& state) { layoutWarmAtlas(state, kUrdu, 500.0f); }

// The first time a text is shown: every glyph rasterised into an empty atlas as well.
void BM_LayoutLatin40ColdAtlas(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto atlas = std::make_unique<GlyphAtlas>();
    state.ResumeTiming();
    TextLayout layout = TextLayouter(fonts(), *atlas).layoutText(kLatin40, 28.0f, 0.0f, TextAlignment::MiddleCenter,
                                                                 {500, 400});
    benchmark::DoNotOptimize(layout.glyphs.data());
    state.PauseTiming();
    atlas.reset();
    state.ResumeTiming();
  }
}

// Shaping alone, and wrapping and placing an already shaped text.
void BM_ShapeLatin40(benchmark::State& state) {
  for (auto _ : state) {
    ShapedText shaped = shapeText(fonts(), kLatin40);
    benchmark::DoNotOptimize(shaped.glyphs.data());
  }
}

void BM_ArrangeShapedLatin40(benchmark::State& state) {
  GlyphAtlas atlas;
  const ShapedText shaped = shapeText(fonts(), kLatin40);
  for (auto _ : state) {
    TextLayout layout = arrangeText(shaped, 28.0f, 0.0f, TextAlignment::MiddleCenter, {500, 400}, 1.0f, &atlas);
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}

// The measurer with the text's shaping cached: one step of a best-fit search.
void BM_MeasureCachedLatin40(benchmark::State& state) {
  const FreeTypeTextMeasurer measurer(fonts());
  measurer.measure(kLatin40, 28.0f, 200.0f);
  float size = 10.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(measurer.measure(kLatin40, size, 200.0f));
    size = size >= 40.0f ? 10.0f : size + 1.0f;
  }
}

// Start-up: finding and opening the fonts.
void BM_OpenFontLibrary(benchmark::State& state) {
  for (auto _ : state) {
    FontLibrary library;
    benchmark::DoNotOptimize(library.faces().data());
  }
}

BENCHMARK(BM_LayoutLatin40);
BENCHMARK(BM_LayoutLatin40ColdAtlas);
BENCHMARK(BM_ShapeLatin40);
BENCHMARK(BM_ArrangeShapedLatin40);
BENCHMARK(BM_MeasureCachedLatin40);
BENCHMARK(BM_LayoutHindiNotice);
BENCHMARK(BM_LayoutUrduNotice);
BENCHMARK(BM_OpenFontLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinrova

BENCHMARK_MAIN();
