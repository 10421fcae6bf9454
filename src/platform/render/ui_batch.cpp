/*
 * Flattens the canvases of a scene into vertices and draw commands. build gathers and sorts the
 * canvases, then visit walks each tree, passing alpha and angle down, and the draw functions break
 * each graphic into quads that all end in the corner version of addQuad, the one place that
 * appends. Vertex order is painting order, so nothing may be reordered later. source_ is set only
 * while build runs, and pixelsPerUnit_ changes per canvas, so the private draw functions work only
 * inside that walk.
 */
#include "platform/render/ui_batch.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

namespace {

// Clamps, then rounds to nearest: 0.5 gives 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void collectCanvases(Transform& t, std::vector<Canvas*>& out) {
  if (!t.gameObject().activeSelf()) return;
  if (Canvas* c = t.gameObject().getComponent<Canvas>()) {
    // A disabled canvas still ends the search, so nothing beneath it is drawn.
    if (c->enabled()) out.push_back(c);
    return;  // canvases below are laid out as elements of this one
  }
  for (Transform* child : t.children()) collectCanvases(*child, out);
}

constexpr double kCaretBlinkSeconds = 0.53;

}  // namespace

UiBatch::UiBatch() {
  // Room for 1024 quads at six vertices each.
  vertices_.reserve(6 * 1024);
  commands_.reserve(64);
  tints_.reserve(32);
  canvases_.reserve(8);
}

void UiBatch::clear() {
  vertices_.clear();
  commands_.clear();
}

void UiBatch::addQuad(std::uint32_t texture, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, float mode) {
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  // Screen y grows upwards while v grows downwards, so the two bottom corners take uv.w.
  const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
  addQuad(texture, corners, uvs, color, mode);
}

void UiBatch::addQuad(std::uint32_t texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
                      float mode) {
  // The test is on the rounded byte, so an alpha under about 0.002 counts as invisible too. The
  // caret code in visit relies on this to lay out text without drawing it.
  if (toByte(color.a) == 0) return;  // nothing to see: no pixels to blend
  // Glyph quads pick their atlas by mode, so they can join any command, and a command begun by
  // glyphs adopts the first real texture that follows. Glyph, texture 7, glyph, texture 9 gives
  // two commands: 18 vertices with 7, then 6 with 9. A command made of glyphs alone keeps
  // kAnyTexture.
  const bool merge = !commands_.empty() && (texture == kAnyTexture || commands_.back().texture == texture ||
                                            commands_.back().texture == kAnyTexture);
  if (merge) {
    if (commands_.back().texture == kAnyTexture) commands_.back().texture = texture;
  } else {
    commands_.push_back({texture, static_cast<std::uint32_t>(vertices_.size()), 0});
  }
  const std::uint8_t r = toByte(color.r), g = toByte(color.g), b = toByte(color.b), a = toByte(color.a);
  // Corners 0-1-2 and 0-2-3 form the two triangles; shared corners are repeated because there is
  // no index list.
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a, mode});
  commands_.back().vertexCount += 6;
}

// Turns everything from firstVertex to the end, so callers note the vertex count before they draw.
// Positive angles, in degrees, turn counter-clockwise because y points up.
void UiBatch::rotateLast(std::size_t firstVertex, glm::vec2 pivot, float angle) {
  if (angle == 0.0f) return;
  const float c = std::cos(glm::radians(angle)), s = std::sin(glm::radians(angle));
  for (std::size_t i = firstVertex; i < vertices_.size(); ++i) {
    const glm::vec2 d(vertices_[i].x - pivot.x, vertices_[i].y - pivot.y);
    vertices_[i].x = pivot.x + d.x * c - d.y * s;
    vertices_[i].y = pivot.y + d.x * s + d.y * c;
  }
}

void UiBatch::build(Scene& scene, UiDrawSource& source, double seconds) {
  clear();
  source_ = &source;
  seconds_ = seconds;
  canvases_.clear();
  for (GameObject* root : scene.roots()) collectCanvases(root->transform(), canvases_);
  // Insertion sort: stable, and no scratch memory for the handful of canvases there are.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    // The strict comparison leaves canvases of equal order in scene order.
    for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder() > canvases_[j]->sortingOrder(); --j) {
      std::swap(canvases_[j - 1], canvases_[j]);
    }
  }
  for (Canvas* canvas : canvases_) {
    if (canvas->scaleFactor() <= 0.0f) continue;
    pixelsPerUnit_ = canvas->scaleFactor();
    tints_.clear();
    visit(canvas->transform(), *canvas, 1.0f, 0.0f);
  }
  source_ = nullptr;
}

void UiBatch::visit(Transform& transform, Canvas& canvas, float alpha, float angle) {
  GameObject& object = transform.gameObject();
  if (!object.activeSelf()) return;
  const auto components = object.components();
  for (const auto& c : components) {
    // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->enabled()) alpha *= group->alpha();
  }
  // Alpha can only be multiplied further down, so the whole subtree is skipped.
  if (alpha <= 0.0f) return;

  RectTransform* rect = object.rectTransform();
  if (rect && &transform != &canvas.transform()) {
    const float z = rect->localEulerAngles().z;
    // Brings the angle into -180..180 before adding it to the parents' sum, so 350 counts as -10.
    angle += z > 180.0f ? z - 360.0f : z;
  }

  // Controls tint their target graphic by state, wherever in the subtree it is.
  const std::size_t tintMark = tints_.size();
  InputField* caretField = nullptr;
  for (const auto& c : components) {
    if (auto* selectable = dynamic_cast<Selectable*>(c.get())) {
      if (selectable->targetGraphic && selectable->enabled()) tints_.push_back({selectable->targetGraphic, selectable->stateColor()});
      // Only remembered here, since the caret has to be drawn after the children to lie on top of
      // them.
      if (auto* field = dynamic_cast<InputField*>(selectable); field && field->isFocused()) caretField = field;
    }
  }

  if (rect) {
    const Rect& r = rect->canvasRect();
    const Rect pixels{r.min * pixelsPerUnit_, r.size * pixelsPerUnit_};
    const glm::vec2 pivot = pixels.min + pixels.size * rect->pivot();
    for (const auto& c : components) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->enabled()) continue;
      glm::vec4 color = graphic->color;
      // Several controls may target one graphic; their state colours multiply.
      for (const Tint& t : tints_) {
        if (t.graphic == graphic) color *= t.color;
      }
      color.a *= alpha;
      if (auto* text = dynamic_cast<Text*>(graphic)) {
        // The source adds an unknown number of glyph quads, so the start is noted to rotate them
        // all afterwards.
        const std::size_t first = vertices_.size();
        source_->appendText(*text, pixels, pixelsPerUnit_, color, *this);
        rotateLast(first, pivot, angle);
        continue;
      }
      drawGraphic(*graphic, pixels, pivot, angle, color);
    }
  }

  for (Transform* child : transform.children()) visit(*child, canvas, alpha, angle);

  if (caretField && caretField->textComponent()) {
    // The caret sits after the text; it blinks while the field has the focus.
    Text& text = *caretField->textComponent();
    // Shown for the first half of each 1.06 s cycle: visible at 1.3 s (0.24 into the cycle),
    // hidden at 0.7 s.
    if (RectTransform* textRect = text.gameObject().rectTransform();
        textRect && std::fmod(seconds_, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds) {
      const Rect& r = textRect->canvasRect();
      const Rect pixels{r.min * pixelsPerUnit_, r.size * pixelsPerUnit_};
      // Laid out again with no colour: the source caches the layout of an unchanged text.
      const float caretHeight = static_cast<float>(text.fittedFontSize()) * pixelsPerUnit_;
      // Called for the returned end position; addQuad drops quads with zero alpha, so this adds no
      // vertices.
      const glm::vec2 caretAt = source_->appendText(text, pixels, pixelsPerUnit_, glm::vec4(0.0f), *this);
      const glm::vec4 color = text.color * glm::vec4(1, 1, 1, alpha);
      // Two canvas units wide, but at least one pixel so that it survives small scales.
      const float w = std::max(1.0f, pixelsPerUnit_ * 2.0f);
      const UiSprite white = source_->sprite("");
      // The caret reaches a tenth of its height below the end point and nine tenths above it.
      addQuad(white.texture, {caretAt.x, caretAt.y - caretHeight * 0.1f}, {caretAt.x + w, caretAt.y + caretHeight * 0.9f},
              white.uv, color);
    }
  }
  tints_.resize(tintMark);
}

void UiBatch::drawGraphic(Graphic& graphic, const Rect& pixels, glm::vec2 pivot, float angle, glm::vec4 color) {
  const std::size_t first = vertices_.size();
  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    drawImage(*image, pixels, pivot, angle, color);
  } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
    std::uint32_t texture = 0;
    bool flipV = false;
    if (!source_->rawTexture(*raw, texture, flipV)) {
      // A named texture that is not available draws nothing, while a raw image without a name
      // becomes a plain coloured rectangle.
      if (!raw->texture.empty()) return;
      const UiSprite white = source_->sprite("");
      addQuad(white.texture, pixels.min, pixels.max(), white.uv, color);
    } else {
      // For the bottom half, uvRect (0, 0, 1, 0.5), v runs from 0.5 at the top to 1 at the bottom,
      // or from 0.5 to 0 when flipped.
      const glm::vec4 r = raw->uvRect;
      // uvRect counts from the bottom-left; image rows count from the top.
      glm::vec4 uv = flipV ? glm::vec4(r.x, r.y + r.w, r.x + r.z, r.y) : glm::vec4(r.x, 1.0f - (r.y + r.w), r.x + r.z, 1.0f - r.y);
      addQuad(texture, pixels.min, pixels.max(), uv, color);
    }
  }
  rotateLast(first, pivot, angle);
}

// Pivot and angle go unused because drawGraphic rotates the finished quads.
void UiBatch::drawImage(const Image& image, const Rect& pixels, glm::vec2 /*pivot*/, float /*angle*/, glm::vec4 color) {
  const UiSprite sprite = source_->sprite(image.sprite);
  switch (image.type) {
    case ImageType::Sliced:
      drawSliced(sprite, pixels, pixelsPerUnit_, color);
      break;
    case ImageType::Filled:
      drawFilled(image, sprite, pixels, color);
      break;
    case ImageType::Simple:
      addQuad(sprite.texture, pixels.min, pixels.max(), sprite.uv, color);
      break;
  }
}

void UiBatch::drawSliced(const UiSprite& sprite, const Rect& pixels, float pixelsPerUnit, glm::vec4 color) {
  const glm::vec4 border = sprite.border;
  // Without a border there is nothing to slice, and a zero size would divide by zero below.
  if (border == glm::vec4(0.0f) || sprite.size.x <= 0.0f || sprite.size.y <= 0.0f) {
    addQuad(sprite.texture, pixels.min, pixels.max(), sprite.uv, color);
    return;
  }
  // A sprite pixel is one canvas unit; borders shrink together when the element is too small for them.
  glm::vec4 edge = border * pixelsPerUnit;
  // Each axis shrinks on its own: borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each,
  // leaving no middle.
  const float sx = edge.x + edge.z > pixels.size.x ? pixels.size.x / (edge.x + edge.z) : 1.0f;
  const float sy = edge.y + edge.w > pixels.size.y ? pixels.size.y / (edge.y + edge.w) : 1.0f;
  edge.x *= sx;
  edge.z *= sx;
  edge.y *= sy;
  edge.w *= sy;
  const float xs[4] = {pixels.min.x, pixels.min.x + edge.x, pixels.max().x - edge.z, pixels.max().x};
  const float ys[4] = {pixels.min.y, pixels.min.y + edge.y, pixels.max().y - edge.w, pixels.max().y};
  const float du = sprite.uv.z - sprite.uv.x, dv = sprite.uv.w - sprite.uv.y;
  // Texture cuts use the unscaled border, so a shrunken corner still shows its whole picture: a
  // border of 8 on a 32-pixel sprite takes a quarter of the u range.
  const float us[4] = {sprite.uv.x, sprite.uv.x + du * border.x / sprite.size.x, sprite.uv.z - du * border.z / sprite.size.x,
                       sprite.uv.z};
  // v runs top to bottom: ys[0] (bottom) is v1.
  const float vs[4] = {sprite.uv.w, sprite.uv.w - dv * border.y / sprite.size.y, sprite.uv.y + dv * border.w / sprite.size.y,
                       sprite.uv.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Skips strips without area, such as a missing border or a squeezed-out middle.
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      addQuad(sprite.texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1], us[i + 1], vs[j]}, color);
    }
  }
}

void UiBatch::drawFilled(const Image& image, const UiSprite& sprite, const Rect& pixels, glm::vec4 color) {
  const float f = image.fillAmount();
  if (f <= 0.0f) return;
  const glm::vec4 uv = sprite.uv;
  if (image.fillMethod == FillMethod::Horizontal) {
    // The uv is cut along with the rectangle, so a fill of 0.25 shows the left quarter of the
    // picture instead of squeezing all of it.
    addQuad(sprite.texture, pixels.min, {pixels.min.x + pixels.size.x * f, pixels.max().y},
            {uv.x, uv.y, uv.x + (uv.z - uv.x) * f, uv.w}, color);
    return;
  }
  if (image.fillMethod == FillMethod::Vertical) {
    // Fills from the bottom, so v starts at uv.w and moves towards uv.y.
    addQuad(sprite.texture, pixels.min, {pixels.max().x, pixels.min.y + pixels.size.y * f},
            {uv.x, uv.w + (uv.y - uv.w) * f, uv.z, uv.w}, color);
    return;
  }
  // Radial: clockwise from the top, as fans from the centre to the rectangle's edge.
  const float sweep = f * glm::two_pi<float>();
  // Holds the start, up to four corners and the end, in ascending order.
  float angles[7];
  int count = 0;
  angles[count++] = 0.0f;
  // A fan edge must also break at each corner it passes, or the triangle would cut that corner
  // off. Half a turn gives 0, 0.25, 0.75 and 1 times pi: three triangles.
  for (float corner : {0.25f, 0.75f, 1.25f, 1.75f}) {
    if (corner * glm::pi<float>() < sweep) angles[count++] = corner * glm::pi<float>();
  }
  angles[count++] = sweep;
  // Returns a 0..1 position: angle 0 gives (0.5, 1), the top middle, and pi/4 gives (1, 1). Angles
  // are measured in the unit square, so on a wide rectangle the sweep is stretched with it.
  auto edgePoint = [&](float a) {
    // A direction clockwise from up, pushed out to the unit square, then onto the rectangle.
    const glm::vec2 d(std::sin(a), std::cos(a));
    const glm::vec2 unit = d / std::max(std::abs(d.x), std::abs(d.y));
    return unit * 0.5f + 0.5f;
  };
  // One fraction sets both position and texel, so the picture stays put while the fill grows; t.y
  // counts up from the bottom edge, hence uv.w first.
  auto place = [&](glm::vec2 t, glm::vec2& pos, glm::vec2& texel) {
    pos = pixels.min + pixels.size * t;
    texel = {uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y};
  };
  glm::vec2 centre, centreUv;
  place({0.5f, 0.5f}, centre, centreUv);
  for (int i = 0; i + 1 < count; ++i) {
    glm::vec2 p0, t0, p1, t1;
    place(edgePoint(angles[i]), p0, t0);
    place(edgePoint(angles[i + 1]), p1, t1);
    // A triangle as a quad whose last corner repeats: clockwise order flipped to counter-clockwise.
    const glm::vec2 corners[4] = {centre, p1, p0, p0};
    // Must follow the same order as corners; the repeated entry gives the second triangle no area.
    const glm::vec2 uvs[4] = {centreUv, t1, t0, t0};
    addQuad(sprite.texture, corners, uvs, color);
  }
}

}  // namespace pinrova
