/*
 * Each frame rebuilds the items' bar values, finds the item that `scroll` falls on, and steps the
 * bar and the item sizes toward it. `scroll` is read from the bar only while the pointer is held,
 * so the glide after release moves the bar without changing its own target.
 */
#include "shop/store/swipe_menu.hpp"

#include "platform/core/log.hpp"
#include "platform/input/input_state.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scrollbar.hpp"
#include "shop/store/swipe_list_math.hpp"

namespace pinrova {

namespace {
Scrollbar* barOf(GameObject* object) { return object ? object->getComponent<Scrollbar>() : nullptr; }
}  // namespace

void swipe_menu::onFirstFrame() {
  Scrollbar* bar = barOf(scrollbar);
  if (!bar) {
    log::error("swipe_menu '{}': no scroll bar to drive the row", gameObject().path());
    return;
  }
  // The bar takes the row's own starting value, so a `scroll` set in the scene decides which item
  // is in focus first.
  bar->setValue(scroll);
}

void swipe_menu::onUpdate() {
  Scrollbar* bar = barOf(scrollbar);
  if (!bar) return;
  Transform& row = transform();
  const int count = static_cast<int>(row.childCount());
  store::snapPoints(count, pos);
  if (services().input->pointerHeld()) scroll = bar->value();
  const int focused = store::itemInRange(scroll, pos);

  // No item is in focus when `scroll` lies exactly midway between two items or the row has a
  // single item; the bar then stays put and the indicators keep their colours.
  if (!services().input->pointerHeld() && focused >= 0) {
    // From 0.3 toward 0.25 the bar goes to 0.295, then to 0.2905: the steps shrink as it gets
    // closer.
    bar->setValue(store::easeToward(bar->value(), pos[static_cast<std::size_t>(focused)]));
    ChangeImageColor(focused);
  }

  // `pos` was sized from the child count above, so every index used here has a child in the row.
  scales_.resize(pos.size());
  // Sizes are read back from the items each frame, so a scale set elsewhere is the starting point
  // of the next step.
  for (std::size_t i = 0; i < scales_.size(); ++i) scales_[i] = row.child(i)->localScale().x;
  store::settleScales(scales_, focused);
  // Only what moved: a row at rest then costs no layout pass.
  for (std::size_t i = 0; i < scales_.size(); ++i) {
    Transform& item = *row.child(i);
    const glm::vec3 scale{scales_[i], scales_[i], 0.0f};
    if (item.localScale() != scale) item.setLocalScale(scale);
  }
}

void swipe_menu::ChangeImageColor(int index) {
  for (std::size_t i = 0; i < img.size(); ++i) {
    if (img[i]) img[i]->color = static_cast<int>(i) == index ? highlightColor : defaultColor;
  }
}

void registerSwipeMenu() {
  ClassRegistry::instance()
      .add<swipe_menu>("swipe_menu")
      .field("scrollbar", &swipe_menu::scrollbar)
      .field("img", &swipe_menu::img)
      .field("highlightColor", &swipe_menu::highlightColor)
      .field("defaultColor", &swipe_menu::defaultColor)
      .field("scroll", &swipe_menu::scroll)
      .field("pos", &swipe_menu::pos);
}

}  // namespace pinrova
