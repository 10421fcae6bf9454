/*
 * Turns presses, drags and direct writes into a slider's value and shows that value on the fill
 * and handle rectangles. A pointer position becomes a fraction of the slider's own rectangle, then
 * a value, which is clamped, stored, drawn and, if asked, announced. The parts are moved through
 * their anchors alone, so the layout pass gives them their final place.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.hpp"

namespace pinrova {

void setAnchorsAlong(RectTransform& rect, SlideDirection direction, float from, float to) {
  if (isReversed(direction)) {
    // Mirrors the span and swaps its ends so that from stays the lower one: 0..0.25 becomes
    // 0.75..1.
    const float f = 1.0f - to;
    to = 1.0f - from;
    from = f;
  }
  const int axis = isVertical(direction) ? 1 : 0;
  glm::vec2 anchorMin = rect.anchorMin();
  glm::vec2 anchorMax = rect.anchorMax();
  if (anchorMin[axis] == from && anchorMax[axis] == to) return;
  anchorMin[axis] = from;
  anchorMax[axis] = to;
  rect.setAnchorMin(anchorMin);
  rect.setAnchorMax(anchorMax);
}

float Slider::clamped(float value) const {
  // The bounds may come in either order, but std::clamp needs the lower one first.
  float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::set(float value, bool notify) {
  const float v = clamped(value);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify && attached()) onValueChanged.invoke(scene(), value_);
}

void Slider::setMinValue(float v) {
  minValue_ = v;
  set(value_, false);
  // The fraction depends on the bounds, so the parts must move even when set returned early on an
  // unchanged value.
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  maxValue_ = v;
  set(value_, false);
  updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  set(value_, false);
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setFillRect(RectTransform* rect) {
  fillRect_ = rect;
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  updateVisuals();
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  if (fillRect_) setAnchorsAlong(*fillRect_, direction, 0.0f, t);
  if (handleRect_) setAnchorsAlong(*handleRect_, direction, t, t);
}

void Slider::followPointer(glm::vec2 canvasPoint) {
  const RectTransform* rect = attached() ? gameObject().rectTransform() : nullptr;
  if (!rect) return;
  const Rect& r = rect->canvasRect();
  const int axis = isVertical(direction) ? 1 : 0;
  if (r.size[axis] <= 0.0f) return;
  // On a rectangle that starts at 100 and is 200 long, a point at 150 gives 0.25, or 0.75 when
  // reversed.
  float t = std::clamp((canvasPoint[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
  if (isReversed(direction)) t = 1.0f - t;
  setValue(minValue_ + t * (maxValue_ - minValue_));
}

}  // namespace pinrova
