#pragma once
// Interface text through the text module: each Text element is shaped and laid out once per
// change (its revision, box, scale or fitted size) and kept; every frame only copies its glyph
// quads into the batch. The glyph atlas goes to the GPU only when glyphs were added.

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/ui_text_renderer.hpp"
#include "platform/scene/services.hpp"
#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"

namespace pinrova {

class FontLibrary;

class GlTextRenderer final : public UiTextRenderer {
 public:
  explicit GlTextRenderer(const FontLibrary& fonts);
  ~GlTextRenderer() override;

  void beginFrame() override;
  glm::vec2 appendText(const Text& text, const Rect& pixelRect, float pixelsPerUnit, glm::vec4 color,
                       UiBatch& batch) override;
  std::uint32_t glyphTexture() override;

  // Layouts made so far (tests: an unchanged text is not laid out again).
  std::uint64_t layoutCount() const { return layouts_; }

 private:
  struct Entry {
    std::uint64_t revision = 0;
    glm::vec2 box{0.0f};
    float pixelsPerUnit = 0.0f;
    int fontSize = 0;
    std::uint64_t lastFrame = 0;
    TextLayout layout;
  };

  GlyphAtlas atlas_;
  TextLayouter layouter_;
  std::unordered_map<InstanceId, Entry> entries_;
  GLuint texture_ = 0;
  glm::ivec2 textureSize_{0};
  std::uint64_t frame_ = 0;
  std::uint64_t layouts_ = 0;
};

}  // namespace pinrova
