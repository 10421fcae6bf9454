#pragma once
// A horizontal scroll view for a paged row: dragging anywhere on this element moves the row with
// the finger and its scroll bar with it, and the row's content object follows every change of the
// bar's value (0 centres the first item, 1 the last). Items sit `itemSpacing` apart in the content
// object, the first at its origin. Cards lying over the element let a drag through where they have
// no control of their own (their pictures are not raycast targets).

#include <glm/vec2.hpp>

#include "platform/ui/selectable.hpp"

namespace pinrova {

class RectTransform;
class Scrollbar;

class ScrollRow : public Selectable {
 public:
  RectTransform* content = nullptr;
  Scrollbar* scrollbar = nullptr;
  float itemSpacing = 400.0f;  // canvas units between item centres

  void onCreated() override;

 protected:
  void onPointerDown(UiSystem&, glm::vec2 canvasPoint) override;
  void onPointerDrag(UiSystem&, glm::vec2 canvasPoint) override;

 private:
  void placeContent(float value);
  // Canvas units the row travels from its first item to its last.
  float travel() const;
  glm::vec2 pressPoint_{0.0f};
  float pressValue_ = 0.0f;
};

void registerScrollRow();

}  // namespace pinrova
