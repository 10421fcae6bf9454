#pragma once
// Text for the interface batch: shapes a text element into glyph quads from a glyph atlas. The
// renderer asks for the atlas texture once a frame, and the implementation uploads it only when
// new glyphs went in.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/rect_transform.hpp"

namespace pinrova {

class Text;
class UiBatch;

class UiTextRenderer {
 public:
  virtual ~UiTextRenderer() = default;
  // Adds the glyphs of `text` laid out in `pixelRect` (screen pixels) at `pixelsPerUnit` screen
  // pixels per canvas unit, tinted `color`. Returns where a caret after the last character sits:
  // x at the end of the last line, y on its baseline.
  virtual glm::vec2 appendText(const Text& text, const Rect& pixelRect, float pixelsPerUnit, glm::vec4 color,
                               UiBatch& batch) = 0;
  // Called once a frame before any appendText.
  virtual void beginFrame() {}
  // The glyph atlas's GL texture, brought up to date; 0 when there is none yet.
  virtual std::uint32_t glyphTexture() = 0;
};

}  // namespace pinrova
