#pragma once
// Interface text through the text module: each Text element is shaped and laid out once per
// change (its revision, box, scale or fitted size) and kept; every frame only copies its glyph
// quads into the batch. The glyph atlas goes to the GPU only when glyphs were added.
//
// A text shown for the first time during play allocates nothing: its entry and its layout's
// storage come from room made with the renderer, as long as fewer than kPooledTexts texts are
// kept and it has at most kPooledGlyphs glyphs and kPooledLines lines.

#include <cstdint>
#include <vector>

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

  // Texts whose layouts get storage made in advance, and how much each has: most of the game's
  // texts are a score or a short label.
  static constexpr std::size_t kPooledTexts = 256;
  static constexpr std::size_t kPooledGlyphs = 16;
  static constexpr std::size_t kPooledLines = 2;

 private:
  struct Entry {
    InstanceId id = 0;
    std::uint64_t revision = 0;
    glm::vec2 box{0.0f};
    float pixelsPerUnit = 0.0f;
    int fontSize = 0;
    std::uint64_t lastFrame = 0;
    TextLayout layout;
  };

  Entry& entryFor(InstanceId id);

  GlyphAtlas atlas_;
  TextLayouter layouter_;
  std::vector<Entry> entries_;             // sorted by id
  std::vector<TextLayout> spareLayouts_;  // kept for their storage: made in advance, or of forgotten texts
  GLuint texture_ = 0;
  glm::ivec2 textureSize_{0};
  std::uint64_t frame_ = 0;
  std::uint64_t layouts_ = 0;
};

}  // namespace pinrova
