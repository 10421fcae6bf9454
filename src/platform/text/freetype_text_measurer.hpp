#pragma once
// Real text sizes for the UI layout and for scripts that fit a box to its text, from the same
// shaping and wrapping the renderer draws with, so what is measured is what is drawn.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text/text_shaper.hpp"
#include "platform/ui/text_measurer.hpp"

namespace pinrova {

class FontLibrary;

class FreeTypeTextMeasurer : public TextMeasurer {
 public:
  // Shaped texts kept; best fit measures one text at many sizes, all from one shaping.
  static constexpr std::size_t kCacheCapacity = 256;

  explicit FreeTypeTextMeasurer(const FontLibrary& fonts) : fonts_(fonts) {}

  TextSize measure(std::string_view utf8, float fontSize, float wrapWidth) const override;

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  const FontLibrary& fonts_;
  mutable std::unordered_map<std::string, ShapedText, StringHash, std::equal_to<>> cache_;
};

}  // namespace pinrova
