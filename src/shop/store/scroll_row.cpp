/*
 * Turns pointer drags into scroll bar values and bar values into the content's x position. A drag
 * does not move the content itself: it sets the bar, whose change listener places the row, so bar
 * and row cannot drift apart.
 */
#include "shop/store/scroll_row.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/rect_transform.hpp"
#include "platform/ui/scrollbar.hpp"

namespace pinrova {

void ScrollRow::onCreated() {
  if (!content || !scrollbar) {
    log::error("ScrollRow '{}': needs a content object and a scroll bar", gameObject().path());
    return;
  }
  scrollbar->onValueChanged.addListener(*this, [this](float value) { placeContent(value); });
  // The listener hears only later changes, so the row is placed once for the value the bar already
  // has.
  placeContent(scrollbar->value());
}

void ScrollRow::onPointerDown(UiSystem&, glm::vec2 canvasPoint) {
  pressPoint_ = canvasPoint;
  pressValue_ = scrollbar ? scrollbar->value() : 0.0f;
}

void ScrollRow::onPointerDrag(UiSystem&, glm::vec2 canvasPoint) {
  // With three items 400 apart the travel is 800, so dragging 200 to the right from value 0.5 asks
  // for 0.25. A row of one item or none has no travel, and returning here avoids dividing by zero.
  if (!scrollbar || travel() <= 0.0f) return;
  // Dragging right brings earlier items in: the value falls as the row moves right.
  scrollbar->setValue(pressValue_ - (canvasPoint.x - pressPoint_.x) / travel());
}

void ScrollRow::placeContent(float value) {
  if (!content) return;
  const glm::vec2 at = content->anchoredPosition();
  content->setAnchoredPosition({-value * travel(), at.y});
}

float ScrollRow::travel() const {
  const std::size_t items = content ? content->childCount() : 0;
  return items > 1 ? itemSpacing * static_cast<float>(items - 1) : 0.0f;
}

void registerScrollRow() {
  ClassRegistry::instance()
      .add<ScrollRow>("ScrollRow", false)
      .inherits<Selectable>()
      .field("content", &ScrollRow::content)
      .field("scrollbar", &ScrollRow::scrollbar)
      .field("itemSpacing", &ScrollRow::itemSpacing);
}

}  // namespace pinrova
