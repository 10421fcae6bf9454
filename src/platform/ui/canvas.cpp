/*
 * Turns screen size into canvas units and finds the canvas an element belongs to. Setters store a
 * checked or clamped value and then mark the scene's layout dirty, as showing and hiding do. A
 * detached canvas only stores the value.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/exact_component.hpp"

namespace pinrova {

CanvasScale canvasScaleFor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight) {
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 1080 × 2400 screen, reference 1080 × 1920 and match 0.5, the ratios are 1 and 1.25, so
  // the scale is about 1.118 and the canvas about 966 × 2147 units.
  const float scale = std::pow(screenPixels.x / referenceResolution.x, 1.0f - m) *
                      std::pow(screenPixels.y / referenceResolution.y, m);
  return {scale, screenPixels / scale};
}

void Canvas::setReferenceResolution(glm::vec2 resolution) {
  // Negating the whole test also rejects NaN, which fails every comparison.
  if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
    log::error("Canvas '{}': reference resolution {} × {} must be positive; kept {} × {}",
               attached() ? gameObject().path() : "?", resolution.x, resolution.y, referenceResolution_.x,
               referenceResolution_.y);
    return;
  }
  referenceResolution_ = resolution;
  markLayoutDirty();
}

void Canvas::setMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  markLayoutDirty();
}

void Canvas::setSortingOrder(int order) {
  sortingOrder_ = order;
  markLayoutDirty();
}

void Canvas::onShown() { markLayoutDirty(); }
void Canvas::onHidden() { markLayoutDirty(); }

void Canvas::markLayoutDirty() {
  if (attached()) scene().markLayoutDirty();
}

Canvas* rootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // The walk goes on to the top, so an outer canvas replaces a nested one.
    if (Canvas* c = exactComponent<Canvas>(*o)) found = c;
  }
  return found;
}

}  // namespace pinrova
