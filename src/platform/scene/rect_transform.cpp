/*
 * Computes an element's rectangle and pivot position from its anchors, and tells the scene when a
 * changed value calls for placing it again.
 */
#include "platform/scene/rect_transform.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

Rect RectTransform::localRect(glm::vec2 parentSize) const {
  // For a parent 800 wide, anchors 0 and 1 and a size delta of -20 give a width of 780; a pivot of
  // 0.5 then puts the left edge at -390.
  const glm::vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
  return {-pivot_ * size, size};
}

glm::vec2 RectTransform::pivotInParent(const Rect& parentLocalRect) const {
  const glm::vec2 anchorLow = parentLocalRect.min + anchorMin_ * parentLocalRect.size;
  const glm::vec2 anchorHigh = parentLocalRect.min + anchorMax_ * parentLocalRect.size;
  return anchorLow + (anchorHigh - anchorLow) * pivot_ + anchoredPosition_;
}

void RectTransform::change(glm::vec2& field, glm::vec2 value) {
  if (field == value) return;
  field = value;
  markMoved();
}

void RectTransform::onPoseChanged() {
  const glm::vec2 scale(localScale());
  if (scale == markedScale_) return;
  markedScale_ = scale;
  markMoved();
}

// Anchors, pivot, position, size and scale place only this element and what is below it.
void RectTransform::markMoved() {
  if (attached()) gameObject().scene().markRectMoved(*this);
}

}  // namespace pinrova
