/*
 * Keeps a scroll bar's value, handle and change event in step. A press records its point and the
 * value at that moment, and each drag is measured from that pair.
 */
#include "platform/ui/scrollbar.hpp"

#include <algorithm>

#include "platform/scene/game_object.hpp"
#include "platform/ui/slider.hpp"

namespace pinrova {

void Scrollbar::set(float value, bool notify) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  // An unchanged value raises no event, as when dragging on past an end.
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify && attached()) onValueChanged.invoke(scene(), value_);
}

void Scrollbar::setSize(float size) {
  size_ = std::clamp(size, 0.0f, 1.0f);
  updateVisuals();
}

void Scrollbar::setHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  updateVisuals();
}

void Scrollbar::updateVisuals() {
  if (!handleRect_) return;
  // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6; at value 1 it ends exactly at 1.
  const float start = value_ * (1.0f - size_);
  setAnchorsAlong(*handleRect_, direction, start, start + size_);
}

void Scrollbar::onPointerDown(UiSystem&, glm::vec2 canvasPoint) {
  pressPoint_ = canvasPoint;
  pressValue_ = value_;
}

void Scrollbar::onPointerDrag(UiSystem&, glm::vec2 canvasPoint) {
  const RectTransform* rect = attached() ? gameObject().rectTransform() : nullptr;
  if (!rect) return;
  const int axis = isVertical(direction) ? 1 : 0;
  const float freeLength = rect->canvasRect().size[axis] * (1.0f - size_);
  // A handle filling the bar leaves no room to move and would mean dividing by zero.
  if (freeLength <= 0.0f) return;
  // On a 200-unit bar with size 0.2, 160 units are free, so dragging 40 adds 0.25.
  float delta = (canvasPoint[axis] - pressPoint_[axis]) / freeLength;
  if (isReversed(direction)) delta = -delta;
  setValue(pressValue_ + delta);
}

}  // namespace pinrova
