#include "platform/text/freetype_text_measurer.hpp"

#include "platform/text/text_layout.hpp"

namespace pinrova {

TextSize FreeTypeTextMeasurer::measure(std::string_view utf8, float fontSize, float wrapWidth) const {
  if (utf8.empty() || !(fontSize > 0.0f)) return {};
  auto hit = cache_.find(utf8);
  if (hit == cache_.end()) {
    // Texts change rarely; dropping everything now and then is simpler than tracking use.
    if (cache_.size() >= kCacheCapacity) cache_.clear();
    hit = cache_.emplace(std::string(utf8), shapeText(fonts_, utf8)).first;
  }
  const TextLayout layout = arrangeText(hit->second, fontSize, wrapWidth, TextAlignment::UpperLeft, {0.0f, 0.0f},
                                        1.0f, nullptr);
  return {layout.size.x, layout.size.y};
}

}  // namespace pinrova
