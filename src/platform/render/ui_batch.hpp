#pragma once
// [SECTION] The interface as one list of triangles: every root canvas (by sorting order), its
// elements depth first (children over parents, later siblings over earlier ones), each graphic
// tinted by its colour, the state colour of the control that targets it and the alpha of the
// groups above. Consecutive quads that use the same texture share one draw command, so a screen
// made from the sprite atlas and the glyph atlas is one draw.
//
// Built on the CPU with no GPU calls; the renderer uploads the vertices once per frame. The
// vectors keep their capacity between frames, so a steady screen allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/rect_transform.hpp"

namespace pinrova {

class Scene;
class Transform;
class Graphic;
class Image;
class RawImage;
class Text;
class InputField;
class Canvas;

struct UiVertex {
  float x, y;  // screen pixels, origin bottom-left
  float u, v;
  std::uint8_t r, g, b, a;
  float mode;  // 0 samples the command's texture, 1 the glyph atlas's coverage
};

struct UiDrawCommand {
  std::uint32_t texture;  // the renderer's texture handle
  std::uint32_t firstVertex;
  std::uint32_t vertexCount;
};

// A sprite as the renderer has it: its texture, where it sits in it, its size and nine-slice border.
struct UiSprite {
  std::uint32_t texture = 0;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top edge), u1, v1 (bottom edge)
  glm::vec2 size{1.0f};                  // pixels of the picture
  glm::vec4 border{0.0f};                // left, bottom, right, top, pixels of the picture
};

class UiBatch;

// What the batch needs from the renderer.
class UiDrawSource {
 public:
  virtual ~UiDrawSource() = default;
  // The sprite of an image; "" is a plain white rectangle.
  virtual UiSprite sprite(const std::string& name) = 0;
  // The texture of a raw image; false when there is nothing to show. `flipV` for images drawn by
  // the GPU, whose first row is the bottom one.
  virtual bool rawTexture(const RawImage& image, std::uint32_t& texture, bool& flipV) = 0;
  // Adds the glyphs of `text` laid out in `pixelRect` at `pixelsPerUnit` screen pixels per canvas
  // unit. Returns the end of the last line (for an input field's caret), in pixels.
  virtual glm::vec2 appendText(const Text& text, const Rect& pixelRect, float pixelsPerUnit, glm::vec4 color,
                               UiBatch& batch) = 0;
};

class UiBatch {
 public:
  UiBatch();

  // Rebuilds the lists from the root canvases of `scene`. `seconds` drives the caret's blink.
  void build(Scene& scene, UiDrawSource& source, double seconds);
  void clear();

  // [SECTION] Primitives, for the draw source too
  // An axis-aligned quad from `lo` to `hi` (pixels) showing uv u0..u1 left to right and v0 (top)
  // .. v1 (bottom).
  void addQuad(std::uint32_t texture, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, float mode = 0.0f);
  // Any four corners, counter-clockwise from the bottom-left, with their uvs.
  void addQuad(std::uint32_t texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
               float mode = 0.0f);
  // Glyph quads sample the glyph atlas and never break a batch.
  void addGlyph(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color) { addQuad(kAnyTexture, lo, hi, uv, color, 1.0f); }

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }

  static constexpr std::uint32_t kAnyTexture = 0xffffffffu;

 private:
  struct Tint {
    const Graphic* graphic;
    glm::vec4 color;
  };
  void visit(Transform& transform, Canvas& canvas, float alpha, float angle);
  void drawGraphic(Graphic& graphic, const Rect& pixels, glm::vec2 pivot, float angle, glm::vec4 color);
  void drawImage(const Image& image, const Rect& pixels, glm::vec2 pivot, float angle, glm::vec4 color);
  void drawSliced(const UiSprite& sprite, const Rect& pixels, float pixelsPerUnit, glm::vec4 color);
  void drawFilled(const Image& image, const UiSprite& sprite, const Rect& pixels, glm::vec4 color);
  void rotateLast(std::size_t firstVertex, glm::vec2 pivot, float angle);

  UiDrawSource* source_ = nullptr;
  double seconds_ = 0.0;
  float pixelsPerUnit_ = 1.0f;
  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCommand> commands_;
  std::vector<Tint> tints_;        // state colours for graphics below the current element
  std::vector<Canvas*> canvases_;  // root canvases this frame
};

}  // namespace pinrova
