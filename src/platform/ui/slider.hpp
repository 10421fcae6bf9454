#pragma once
// A value between minValue and maxValue chosen by pressing and dragging along the slider's
// rectangle: the value follows the pointer's place along it (rotation ignored), clamped at the
// ends. Its change event runs with the new value only when the value changes; fields written by
// name change it silently, the bound method "setValue" notifies.

#include "platform/scene/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slide_direction.hpp"
#include "platform/ui/ui_event.hpp"

namespace pinrova {

class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;
  SlideDirection direction = SlideDirection::LeftToRight;

  float value() const { return value_; }
  void setValue(float value) { set(value, true); }
  void setValueWithoutNotify(float value) { set(value, false); }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing a bound clamps the value again, silently.
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  // Optional parts kept in step with the value through their anchors: the fill stretches from the
  // start to the value, the handle sits at the value.
  RectTransform* fillRect() const { return fillRect_; }
  void setFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_; }
  void setHandleRect(RectTransform* rect);

 protected:
  void onPointerDown(UiSystem&, glm::vec2 canvasPoint) override { followPointer(canvasPoint); }
  void onPointerDrag(UiSystem&, glm::vec2 canvasPoint) override { followPointer(canvasPoint); }

 private:
  void set(float value, bool notify);
  float clamped(float value) const;
  void followPointer(glm::vec2 canvasPoint);
  void updateVisuals();

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  RectTransform* fillRect_ = nullptr;
  RectTransform* handleRect_ = nullptr;
};

// Anchors along `direction` for a part covering [from, to] of its parent (fractions 0..1).
void setAnchorsAlong(RectTransform& rect, SlideDirection direction, float from, float to);

}  // namespace pinrova
