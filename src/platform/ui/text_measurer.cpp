#include "platform/ui/text_measurer.hpp"

#include <algorithm>

#include "platform/ui/utf8.hpp"

namespace pinrova {

TextSize HeadlessTextMeasurer::measure(std::string_view utf8, float fontSize, float wrapWidth) const {
  if (utf8.empty() || fontSize <= 0.0f) return {};
  const float advance = kAdvancePerFontSize * fontSize;
  // Widths are whole advances, so a word that fits exactly must not wrap by a rounding error.
  const float limit = wrapWidth > 0.0f ? wrapWidth + advance * 1e-3f : 0.0f;
  float widest = 0.0f;
  int lines = 0;

  std::string_view rest = utf8;
  while (true) {
    const std::size_t newline = rest.find('\n');
    std::string_view paragraph = rest.substr(0, newline);
    float lineWidth = 0.0f;
    bool lineHasWord = false;
    ++lines;
    // Greedy fill: a word goes on the current line if it fits with its space, else starts a new one.
    while (true) {
      const std::size_t space = paragraph.find(' ');
      const float wordWidth = static_cast<float>(utf8Length(paragraph.substr(0, space))) * advance;
      const float withWord = lineHasWord ? lineWidth + advance + wordWidth : wordWidth;
      if (lineHasWord && limit > 0.0f && withWord > limit) {
        widest = std::max(widest, lineWidth);
        ++lines;
        lineWidth = wordWidth;
      } else {
        lineWidth = withWord;
      }
      lineHasWord = true;
      if (space == std::string_view::npos) break;
      paragraph.remove_prefix(space + 1);
    }
    widest = std::max(widest, lineWidth);
    if (newline == std::string_view::npos) break;
    rest.remove_prefix(newline + 1);
  }
  return {widest, static_cast<float>(lines) * kLineHeightPerFontSize * fontSize};
}

}  // namespace pinrova
