#pragma once
// How big a text is before it is drawn. Layout and scripts (a message box fitting its text) ask
// this; the renderer plugs real font metrics in behind the same interface.

#include <string_view>

namespace pinrova {

struct TextSize {
  float width = 0.0f;
  float height = 0.0f;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The size of `utf8` set at `fontSize` (canvas units), word-wrapped at `wrapWidth`; a wrap width
  // of 0 or less means no wrapping. Explicit '\n' always breaks the line. Empty text is 0 × 0.
  virtual TextSize measure(std::string_view utf8, float fontSize, float wrapWidth) const = 0;
};

// Fixed metrics for headless runs and tests: every code point advances 0.5 × font size, a line is
// 1.2 × font size high, lines wrap at spaces, and a word wider than the wrap width overflows on a
// line of its own.
class HeadlessTextMeasurer : public TextMeasurer {
 public:
  static constexpr float kAdvancePerFontSize = 0.5f;
  static constexpr float kLineHeightPerFontSize = 1.2f;

  TextSize measure(std::string_view utf8, float fontSize, float wrapWidth) const override;
};

}  // namespace pinrova
