#pragma once
// A scroll bar: a value 0..1 and a handle covering `size` of the bar. Pressing anywhere on the bar
// and dragging moves the value with the pointer (the handle follows the drag rather than jumping
// to the press), so a full-length drag covers the bar's free length.

#include "platform/scene/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slide_direction.hpp"
#include "platform/ui/ui_event.hpp"

namespace pinrova {

class Scrollbar : public Selectable {
 public:
  UiEvent<float> onValueChanged;
  SlideDirection direction = SlideDirection::LeftToRight;

  float value() const { return value_; }
  void setValue(float value) { set(value, true); }  // clamped to 0..1; notifies on change
  void setValueWithoutNotify(float value) { set(value, false); }
  float size() const { return size_; }
  void setSize(float size);  // clamped to 0..1

  // Optional handle kept in step through its anchors.
  RectTransform* handleRect() const { return handleRect_; }
  void setHandleRect(RectTransform* rect);

 protected:
  void onPointerDown(UiSystem&, glm::vec2 canvasPoint) override;
  void onPointerDrag(UiSystem&, glm::vec2 canvasPoint) override;

 private:
  void set(float value, bool notify);
  void updateVisuals();

  float value_ = 0.0f;
  float size_ = 0.2f;
  RectTransform* handleRect_ = nullptr;
  glm::vec2 pressPoint_{0.0f};
  float pressValue_ = 0.0f;
};

}  // namespace pinrova
